/*
 * Carries a run through Prepare, Playing and GameOver, and restarts it by reloading the scene.
 * OnCreate sets up what the later callbacks use; the first frame resets the score and calls
 * PrepareGame, which stays in Prepare unless a restart is under way. The restart flag lives in
 * RunState because this object goes with its scene: RestartGame sets it, the new scene's OnCreate
 * reads it, and PrepareGame clears it before play starts.
 */
#include "gameplay/flow/game_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "gameplay/flow/game_tags.h"
#include "gameplay/flow/pool_types.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/services/object_pool.h"
#include "platform/services/score_keeper.h"
#include "platform/services/sound_player.h"
#include "platform/services/services.h"

namespace Pellmora {

void GameManager::NoGameController() {
  std::fputs("pellmora: the scene has no game controller\n", stderr);
  std::abort();
}

PlayerController& GameManager::Cube() const {
  if (!playerController) {
    std::fputs("pellmora: the game controller has no cube (its playerController)\n", stderr);
    std::abort();
  }
  return *playerController;
}

void GameManager::OnCreate() {
  GameManager* older = In(World());
  if (older && older != this) World().Destroy(&older->gameObject());  // the newest controller wins
  World().Context().Provide(*this);
  // The course generator's height tables, in their stored order; the two-obstacle search relies on
  // tables 0 and 1 ascending.
  LimitPosyList = {{0.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 5.5f},
                   {-2.0f, -1.0f, 0.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 5.5f},
                   {-4.0f, -5.0f, 4.0f, 5.0f},
                   {1.0f, 2.0f, 3.0f, 4.0f}};
  for (std::size_t i = 0; i < kHazardTypes.size(); ++i) NameObjectArray[i] = kHazardTypes[i];
  World().SetTimeScale(1.0f);  // undoes slow motion left from the last run
  if (Run().isRestart) MenuLayer_SetMode();  // after a reload the menu does not raise its notification again
}

void GameManager::OnFirstFrame() {
  World().targetFrameRate = targetFrameRate;
  // Read once the whole scene, the pool's stock with it, is built; never in play.
  powerUpTypes.clear();
  ObjectPool::InScene(World()).ForEachOwned([this](const std::string& type, GameObject* o) {
    if (o->tag == Tags::PowerUp && std::find(powerUpTypes.begin(), powerUpTypes.end(), type) == powerUpTypes.end())
      powerUpTypes.push_back(type);
  });
  Services::Of(*this).score.Reset();
  PrepareGame();
}

void GameManager::OnDestroyed() { World().Context().Withdraw(*this); }

void GameManager::SetGameState(GameState s) {
  if (s == gameState) return;
  GameState old = gameState;
  // Stored before the event is raised, so a listener that calls GetGameState already sees the new
  // state.
  gameState = s;
  Event<GameState, GameState>& changed = Run().GameStateChanged;
  if (changed.HasSubscribers()) changed.Raise(s, old);
}

void GameManager::PrepareGame() {
  // A fresh controller already holds Prepare, so this call then raises no GameStateChanged.
  SetGameState(GameState::Prepare);
  if (Run().isRestart) {
    // Used up here, since a flag left true would make the next scene load start play at once too.
    Run().isRestart = false;
    StartGame();
  }
}

void GameManager::StartGame() {
  SetGameState(GameState::Playing);
  SoundPlayer& sound = Services::Of(*this).sound;
  if (sound.HasBackgroundMusic()) sound.PlayMusic(MusicRepeat::Loop);
}

void GameManager::GameOver() {
  SoundPlayer& sound = Services::Of(*this).sound;
  if (sound.HasBackgroundMusic()) sound.StopMusic();
  sound.PlaySound(SoundId::GameOver);
  // Listeners run before the count goes up, so at the first game over they still read a gameCount
  // of 0.
  SetGameState(GameState::GameOver);
  ++Run().gameCount;
}

void GameManager::RestartGame(float delay) {
  Run().isRestart = true;
  StartRoutine(CRRestartGame(delay));
}

Routine GameManager::CRRestartGame(float delay) {
  co_await Seconds{delay};
  // The name is read after the wait, so the reload is of whichever scene is active by then.
  World().LoadScene(World().activeSceneName);
}

}  // namespace Pellmora

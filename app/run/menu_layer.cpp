/*
 * Turns menu buttons into calls on the game manager and follows its state to choose the current
 * screen. A press stores the mode, announces it, then starts or restarts the game according to the
 * manager's state. The answer comes back through GameStateChanged, connected from OnActivate to
 * OnDeactivate: play shows at once, game over after a delay.
 */
#include "app/run/menu_layer.h"

#include "gameplay/flow/game_manager.h"
#include "platform/services/services.h"
#include "platform/services/menu_notifications.h"

namespace Pellmora {

const char* ScreenName(MenuLayer::Screen s) {
  switch (s) {
    case MenuLayer::Screen::Start:
      return "Start";
    case MenuLayer::Screen::InGame:
      return "InGame";
    case MenuLayer::Screen::GameOver:
      return "GameOver";
  }
  return "?";
}

void MenuLayer::OnCreate() {
  // A restarted scene goes straight back into play: no start screen in between.
  screen = RunState::Of(World()).isRestart ? Screen::InGame : Screen::Start;
}

void MenuLayer::OnActivate() {
  gameStateChanged = RunState::Of(World()).GameStateChanged.Connect<&MenuLayer::OnGameStateChanged>(this);
}

void MenuLayer::OnDeactivate() { gameStateChanged.Disconnect(); }

void MenuLayer::PressButton(std::string_view name) {
  GameMode& gameMode = RunState::Of(World()).gameMode;
  if (name == "Mode1Btn")
    gameMode = GameMode::Course;
  else if (name == "Mode2Btn")
    gameMode = GameMode::Sheets;
  else if (name == "Mode3Btn")
    gameMode = GameMode::Boss;
  Services::Of(*this).score.SetMode(static_cast<int>(gameMode));  // the run's points count toward its mode's best
  MenuNotifications::Of(World()).ModeSet.Raise();
  GameManager* gm = GameManager::In(World());
  if (!gm) return;
  // In a state other than Prepare or GameOver, a press still changes the mode but starts nothing.
  if (gm->GetGameState() == GameState::Prepare) gm->StartGame();
  if (gm->GetGameState() == GameState::GameOver) RestartAction();
}

void MenuLayer::RestartAction() {
  if (GameManager* gm = GameManager::In(World())) gm->RestartGame(restartDelay);
}

void MenuLayer::EndAction() {
  if (GameManager* gm = GameManager::In(World())) gm->GameOver();
}

bool MenuLayer::ShowsExtraCoinButtons() const {
  return screen == Screen::Start && RunState::Of(World()).gameCount == 0;
}

void MenuLayer::OnGameStateChanged(GameState newState, GameState /*oldState*/) {
  if (newState == GameState::Playing) {
    StopRoutine(gameOverShow);  // a new run overtakes a game-over screen still on its way
    screen = Screen::InGame;
  } else if (newState == GameState::GameOver) {
    // Stops a wait already running before its handle is overwritten, so a repeated GameOver leaves
    // one routine, timed from the latest event.
    StopRoutine(gameOverShow);
    gameOverShow = StartRoutine(ShowGameOver());
  }
}

Routine MenuLayer::ShowGameOver() {
  // The screen stays as it was during this wait, and a return to Playing can still cancel the
  // change.
  co_await Seconds{gameOverDelay};
  screen = Screen::GameOver;
}

}  // namespace Pellmora

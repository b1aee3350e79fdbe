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
  screen = GameManager::IsRestart() ? Screen::InGame : Screen::Start;
}

void MenuLayer::OnActivate() { GameManager::GameStateChanged.Subscribe<&MenuLayer::OnGameStateChanged>(this); }

void MenuLayer::OnDeactivate() {
  GameManager::GameStateChanged.Unsubscribe<&MenuLayer::OnGameStateChanged>(this);
}

void MenuLayer::PressButton(std::string_view name) {
  if (name == "Mode1Btn")
    GameManager::gameMode = GameMode::Course;
  else if (name == "Mode2Btn")
    GameManager::gameMode = GameMode::Sheets;
  else if (name == "Mode3Btn")
    GameManager::gameMode = GameMode::Boss;
  Services::Of(*this).score.SetMode(static_cast<int>(GameManager::gameMode));  // the run's points count toward its mode's best
  MenuNotifications::ModeSet.Raise();
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (gm->GetGameState() == GameState::Prepare) gm->StartGame();
  if (gm->GetGameState() == GameState::GameOver) RestartAction();
}

void MenuLayer::RestartAction() {
  if (GameManager* gm = GameManager::Instance()) gm->RestartGame(restartDelay);
}

void MenuLayer::EndAction() {
  if (GameManager* gm = GameManager::Instance()) gm->GameOver();
}

bool MenuLayer::ShowsExtraCoinButtons() const { return screen == Screen::Start && GameManager::GameCount() == 0; }

void MenuLayer::OnGameStateChanged(GameState newState, GameState /*oldState*/) {
  if (newState == GameState::Playing) {
    StopRoutine(gameOverShow);  // a new run overtakes a game-over screen still on its way
    screen = Screen::InGame;
  } else if (newState == GameState::GameOver) {
    StopRoutine(gameOverShow);
    gameOverShow = StartRoutine(ShowGameOver());
  }
}

Routine MenuLayer::ShowGameOver() {
  co_await Seconds{gameOverDelay};
  screen = Screen::GameOver;
}

}  // namespace Pellmora

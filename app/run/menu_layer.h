#pragma once
// The menu layer's logic: the mode buttons, the restart and end actions, and which screen shows. It
// drives the game controller the way the game flow relies on; the window draws the screen it names.
#include <string_view>

#include "gameplay/flow/game_state.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace Pellmora {

class MenuLayer : public Behaviour {
 public:
  enum class Screen { Start, InGame, GameOver };

  static constexpr float gameOverDelay = 1.0f;  // seconds of game time from GameOver to its screen
  static constexpr float restartDelay = 0.2f;   // seconds of game time from the restart action to the reload

  // The start action, bound to the mode buttons "Mode1Btn" (mode 0), "Mode2Btn" (1) and "Mode3Btn" (2);
  // any other name keeps the mode and still starts.
  void PressButton(std::string_view name);
  void RestartAction();
  void EndAction();

  Screen CurrentScreen() const { return screen; }
  // Offered on the start screen until the first run since the program started has ended.
  bool ShowsExtraCoinButtons() const;

 private:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnGameStateChanged(GameState newState, GameState oldState);
  Routine ShowGameOver();

  Screen screen = Screen::Start;
  RoutineHandle gameOverShow;
  Connection gameStateChanged;
};

const char* ScreenName(MenuLayer::Screen s);

}  // namespace Pellmora

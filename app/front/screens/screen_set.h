#pragma once
// The window's screens and the one switch between them: the screen the menu layer names shows (its old
// one unloaded before the new one inits), and the pause screen lies over it while the game is paused.
#include <optional>
#include <string_view>

#include "app/front/screens/boards_screen.h"
#include "app/front/screens/game_over_screen.h"
#include "app/front/screens/in_game_screen.h"
#include "app/front/screens/name_screen.h"
#include "app/front/screens/pause_screen.h"
#include "app/front/session/play_session.h"
#include "app/front/screens/start_screen.h"

namespace Pellmora {

class ScreenSet {
 public:
  // Brings up the screen `id` when another is showing.
  void Show(ScreenId id, UiContext& ui);
  ScreenId Active() const { return *active; }
  bool OnStartScreen() const { return active == ScreenId::Start; }

  // The input goes to the pause screen while paused, else to the screen showing; what the player chose.
  Answer Update(UiContext& ui, const FrameInput& in);
  // After the front end acted on the answer: the screen showing now shows what changed.
  void Answered(UiContext& ui) { Showing().Answered(ui); }
  void Draw(UiContext& ui);

  void Pause(UiContext& ui);
  void Resume();
  bool Paused() const { return paused; }
  // Paused because the window lost focus or went away.
  void Suspend() { suspended = true; }
  bool Suspended() const { return suspended; }

  // The demo behind the start screen and its window (none behind any other screen). A screen over the
  // start screen stands alone: the demo is not played under it.
  StartScreen::DemoRoom DemoRoom(const UiContext& ui) {
    if (!OnStartScreen() || paused) return {};
    StartScreen::DemoRoom room = start.Demo(ui);
    if (overlay != Overlay::None) room.window.reset();
    return room;
  }
  // A screen over the start or the game-over screen (the boards, the name entry), until it is closed or
  // the screen under it goes.
  enum class Overlay { None, Boards, Name };
  void Open(Overlay o, UiContext& ui);
  void CloseOverlay() { overlay = Overlay::None; focus = -1; }
  Overlay Over() const { return overlay; }

  // The control of that name on the screen showing now (the pause screen's while paused), or null.
  const Button* FindButton(std::string_view name) const;
  // The shown controls of the screen showing now, in the order the d-pad walks them.
  std::size_t Controls(const Button** out, std::size_t max) const { return Showing().Controls(out, max); }
  // The control the gamepad's focus is on, or null.
  const Button* Focused() const;

 private:
  ScreenUnit& Unit(ScreenId id);
  const ScreenUnit& Unit(ScreenId id) const { return const_cast<ScreenSet*>(this)->Unit(id); }

  // The gamepad: moves the focus, and turns a face button into a tap on the focused control (in play,
  // a tap that dashes). Returns the input as the screen should see it.
  FrameInput WithGamepad(const UiContext& ui, FrameInput in);
  ScreenUnit& Showing();
  const ScreenUnit& Showing() const { return const_cast<ScreenSet*>(this)->Showing(); }

  StartScreen start;
  InGameScreen inGame;
  GameOverScreen gameOver;
  PauseScreen pause;
  BoardsScreen boards;
  NameScreen name;
  Overlay overlay = Overlay::None;
  std::optional<ScreenId> active;
  bool paused = false;
  bool suspended = false;
  int focus = -1;  // the gamepad's focused control on the screen showing, -1: none yet
};

}  // namespace Pellmora

/*
 * Owns the switch between screens and lays the pause screen over the active one. Show must run
 * before Update or Draw, which use `active` without a test.
 */
#include "app/window/screen_set.h"

namespace Pellmora {

ScreenUnit& ScreenSet::Unit(ScreenId id) {
  switch (id) {
    case ScreenId::Start:
      return start;
    case ScreenId::GameOver:
      return gameOver;
    case ScreenId::InGame:
      break;
  }
  return inGame;
}

void ScreenSet::Show(ScreenId id, UiContext& ui) {
  // Showing the active screen again does nothing: its Init is not rerun.
  if (active == id) return;
  if (active) Unit(*active).Unload();  // the old one goes before the new one comes
  active = id;
  Unit(id).Init(ui);
}

void ScreenSet::Update(UiContext& ui, const FrameInput& in) {
  if (paused)
    pause.Update(ui, in);
  else
    Unit(*active).Update(ui, in);
}

void ScreenSet::Draw(UiContext& ui) {
  Unit(*active).Draw(ui);
  if (paused) pause.Draw(ui);
}

void ScreenSet::Pause(UiContext& ui) {
  if (paused) return;
  paused = true;
  pause.Init(ui);
}

// Clears `suspended` along with the pause, so the next pause does not inherit it.
void ScreenSet::Resume() {
  if (!paused) return;
  paused = false;
  suspended = false;
  pause.Unload();
}

const Button* ScreenSet::FindButton(std::string_view name) const {
  // While paused, the covered screen's buttons cannot be found.
  if (paused) return pause.FindButton(name);
  if (!active) return nullptr;
  return Unit(*active).FindButton(name);
}

}  // namespace Pellmora

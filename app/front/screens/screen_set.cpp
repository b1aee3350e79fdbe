#include "app/front/screens/screen_set.h"

#include "app/front/draw/palette.h"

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

ScreenUnit& ScreenSet::Showing() {
  if (paused) return pause;
  if (overlay == Overlay::Boards) return boards;
  if (overlay == Overlay::Name) return name;
  return Unit(*active);
}

void ScreenSet::Open(Overlay o, UiContext& ui) {
  overlay = o;
  focus = -1;
  if (o != Overlay::None) Showing().Init(ui);
}

void ScreenSet::Show(ScreenId id, UiContext& ui) {
  if (active == id) return;
  if (active) Unit(*active).Unload();  // the old one goes before the new one comes
  overlay = Overlay::None;             // and what lay over it with it
  active = id;
  focus = -1;  // a new screen: the focus starts afresh
  Unit(id).Init(ui);
}

Answer ScreenSet::Update(UiContext& ui, const FrameInput& raw) {
  const FrameInput in = WithGamepad(ui, raw);
  return Showing().Update(ui, in);
}

const Button* ScreenSet::Focused() const {
  const Button* list[64];  // the name entry's keys
  const std::size_t n = Showing().Controls(list, 64);
  return focus >= 0 && static_cast<std::size_t>(focus) < n ? list[focus] : nullptr;
}

FrameInput ScreenSet::WithGamepad(const UiContext& ui, FrameInput in) {
  if (in.focusStep == 0 && !in.confirm) return in;
  const Button* list[64];  // the name entry's keys
  const std::size_t n = Showing().Controls(list, 64);
  if (n == 0) {
    // In play: a face button is a tap away from the pause control, which dashes.
    if (in.confirm && !in.tap) {
      in.tap = true;
      in.tapAt = {ui.width * 0.5f, ui.height * 0.6f};
    }
    return in;
  }
  if (in.focusStep != 0) {
    const int count = static_cast<int>(n);
    focus = focus < 0 ? 0 : ((focus + in.focusStep) % count + count) % count;
  }
  if (in.confirm && !in.tap) {
    in.tap = true;
    // The focused control, or, with nothing focused yet, a tap away from every control (it retries on
    // the game-over screen, goes on from the pause screen) that also shows where the focus starts.
    in.tapAt = focus >= 0 && static_cast<std::size_t>(focus) < n ? list[focus]->Centre() : Pt{4, ui.height - 4};
    if (focus < 0) focus = 0;
  }
  return in;
}

void ScreenSet::Draw(UiContext& ui) {
  ui.covered = paused;
  // A screen over the start or game-over screen stands alone: the one under it is not drawn.
  if (overlay == Overlay::None || paused) Unit(*active).Draw(ui);
  ui.covered = false;
  if (overlay != Overlay::None && !paused) Showing().Draw(ui);
  if (paused) pause.Draw(ui);
  if (const Button* f = Focused()) {
    // A ring round the focused control, for the gamepad.
    const RectF r = f->rect;
    Pt ring[4] = {{r.x - 7, r.y - 7}, {r.x + r.w + 7, r.y - 7}, {r.x + r.w + 7, r.y + r.h + 7}, {r.x - 7, r.y + r.h + 7}};
    ui.canvas.Outline(ring, 4, 5, Palette::kWhite);
  }
}

void ScreenSet::Pause(UiContext& ui) {
  if (paused) return;
  paused = true;
  focus = -1;
  pause.Init(ui);
}

void ScreenSet::Resume() {
  if (!paused) return;
  paused = false;
  suspended = false;
  focus = -1;
  pause.Unload();
}

const Button* ScreenSet::FindButton(std::string_view name) const {
  if (!active) return nullptr;
  return Showing().FindButton(name);
}

}  // namespace Pellmora

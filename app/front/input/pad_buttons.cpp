/*
 * Turns gamepad buttons into menu and play input. Sample compares each button with the state kept
 * from the last call; one that is newly held goes through StandardPadButton to PressPadButton,
 * which sets the fields of the FrameInput. A press that begins and ends between two samples is not
 * seen.
 */
#include "app/front/input/pad_buttons.h"

namespace Pellmora {

void PressPadButton(PadButton button, FrameInput& in) {
  switch (button) {
    case PadButton::South:
    case PadButton::East:
    case PadButton::West:
    case PadButton::North:
      in.confirm = true;
      break;
    case PadButton::Start:
      in.pauseKey = true;
      break;
    case PadButton::Left:
    case PadButton::Up:
      in.focusStep = -1;
      break;
    case PadButton::Right:
    case PadButton::Down:
      in.focusStep = 1;
      break;
    case PadButton::Other:
      break;
  }
}

PadButton StandardPadButton(int index) {
  switch (index) {
    case 0: return PadButton::South;
    case 1: return PadButton::East;
    case 2: return PadButton::West;
    case 3: return PadButton::North;
    case 9: return PadButton::Start;
    case 12: return PadButton::Up;
    case 13: return PadButton::Down;
    case 14: return PadButton::Left;
    case 15: return PadButton::Right;
    // Indices 4 to 8, 10, 11 and 16 end here too: Sample remembers their state, but they press
    // nothing.
    default: return PadButton::Other;
  }
}

void PadPresses::Sample(std::size_t pad, const bool* held, std::size_t count, FrameInput& in) {
  if (pad >= kPads) return;
  if (count > kButtons) count = kButtons;
  for (std::size_t b = 0; b < count; ++b) {
    if (held[b] && !before[pad][b]) PressPadButton(StandardPadButton(static_cast<int>(b)), in);
    before[pad][b] = held[b];
  }
  // Buttons absent from a shorter sample count as released, so one that comes back held is a new
  // press.
  for (std::size_t b = count; b < kButtons; ++b) before[pad][b] = false;
}

void PadPresses::Forget(std::size_t pad) {
  if (pad < kPads) before[pad] = {};
}

}  // namespace Pellmora

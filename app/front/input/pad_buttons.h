#pragma once
// A gamepad's buttons as the game reads them, one rule for the desktop (SDL's game controllers) and the
// page (the browser's standard gamepad layout): any face button presses (in play, taps), Start pauses,
// the d-pad walks the menus' focus.
#include <array>
#include <cstddef>

#include "app/front/input/frame_input.h"

namespace Pellmora {

enum class PadButton { South, East, West, North, Start, Up, Down, Left, Right, Other };

// Adds one press of `button` to `in`.
void PressPadButton(PadButton button, FrameInput& in);

// The browser's standard layout: button `index` of a gamepad whose mapping is "standard".
PadButton StandardPadButton(int index);

// The page samples its gamepads every frame rather than hearing their presses: this keeps what each
// pad held last time, so a button held down is one press, however many frames it is held.
class PadPresses {
 public:
  static constexpr std::size_t kPads = 8, kButtons = 17;  // the standard layout's buttons
  // Pad `pad`'s buttons as sampled now; the new presses go into `in`. A pad beyond kPads is not heard.
  void Sample(std::size_t pad, const bool* held, std::size_t count, FrameInput& in);
  // The pad went away: a pad plugged in there later starts with nothing held.
  void Forget(std::size_t pad);

 private:
  std::array<std::array<bool, kButtons>, kPads> before{};
};

}  // namespace Pellmora

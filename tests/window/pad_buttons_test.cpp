#include "app/front/input/pad_buttons.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "app/window/sdl_input.h"

namespace Pellmora {
namespace {

FrameInput FromSdl(SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = static_cast<Uint8>(button);
  FrameInput in;
  GatherInput(e, 1280, 720, in);
  return in;
}

FrameInput FromPage(std::size_t index) {
  bool held[PadPresses::kButtons] = {};
  held[index] = true;
  PadPresses pads;
  FrameInput in;
  pads.Sample(0, held, PadPresses::kButtons, in);
  return in;
}

// The desktop's controller and the page's standard layout mean the same on every screen.
TEST(PadButtons, TheDesktopsAndThePagesPadsPressAlike) {
  struct Case {
    SDL_GameControllerButton sdl;
    std::size_t standard;
    bool confirm, pause;
    int focusStep;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, 0, true, false, 0},          {SDL_CONTROLLER_BUTTON_B, 1, true, false, 0},
      {SDL_CONTROLLER_BUTTON_X, 2, true, false, 0},          {SDL_CONTROLLER_BUTTON_Y, 3, true, false, 0},
      {SDL_CONTROLLER_BUTTON_START, 9, false, true, 0},      {SDL_CONTROLLER_BUTTON_DPAD_UP, 12, false, false, -1},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 13, false, false, 1}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 14, false, false, -1},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 15, false, false, 1}, {SDL_CONTROLLER_BUTTON_BACK, 8, false, false, 0},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4, false, false, 0},
  };
  for (const Case& c : cases) {
    for (const FrameInput& in : {FromSdl(c.sdl), FromPage(c.standard)}) {
      EXPECT_EQ(in.confirm, c.confirm) << c.standard;
      EXPECT_EQ(in.pauseKey, c.pause) << c.standard;
      EXPECT_EQ(in.focusStep, c.focusStep) << c.standard;
      EXPECT_FALSE(in.tap) << "the screens turn a confirm into a tap where the focus is";
    }
  }
}

// The page reads its pads every frame: a held button is one press, a new press after a release another.
TEST(PadButtons, AButtonHeldAcrossFramesIsOnePress) {
  PadPresses pads;
  bool held[PadPresses::kButtons] = {};
  held[0] = true;
  FrameInput first, second, released, again;
  pads.Sample(1, held, PadPresses::kButtons, first);
  pads.Sample(1, held, PadPresses::kButtons, second);
  EXPECT_TRUE(first.confirm);
  EXPECT_FALSE(second.Any()) << "still held";
  held[0] = false;
  pads.Sample(1, held, PadPresses::kButtons, released);
  EXPECT_FALSE(released.Any());
  held[0] = true;
  pads.Sample(1, held, PadPresses::kButtons, again);
  EXPECT_TRUE(again.confirm);

  // Another pad's buttons are its own; a pad that went away and comes back starts with nothing held.
  FrameInput other;
  pads.Sample(2, held, PadPresses::kButtons, other);
  EXPECT_TRUE(other.confirm);
  pads.Forget(1);
  FrameInput back;
  pads.Sample(1, held, PadPresses::kButtons, back);
  EXPECT_TRUE(back.confirm);

  // Beyond the pads and buttons kept: not heard, and nothing written out of bounds.
  bool many[40] = {};
  many[39] = many[0] = true;
  FrameInput beyond, wide;
  pads.Sample(PadPresses::kPads, many, 40, beyond);
  EXPECT_FALSE(beyond.Any());
  pads.Sample(3, many, 40, wide);
  EXPECT_TRUE(wide.confirm);
}

}  // namespace
}  // namespace Pellmora

#pragma once
// What the player chose on a screen in one loop: a screen's Update answers with it, and the front end
// acts on it. A screen changes nothing outside itself; it only says what was chosen.
#include <array>
#include <cstddef>
#include <string_view>
#include <variant>

#include "app/front/input/frame_input.h"
#include "app/front/sound/audio_channel.h"

namespace Pellmora {

namespace Choice {
struct Mode {  // a mode button: 0 the endless course, 1 the sheets, 2 the boss
  int mode = 0;
};
struct Restart {};  // the same mode again
struct Home {};     // back to the start screen, the run given up
struct Dash {       // the cube's dash in the game's next step
  DashFrom from = DashFrom::Tap;
};
struct Pause {};
struct Resume {};
struct Character {  // show character `index` (from 1): picked if it is unlocked
  int index = 1;
};
struct Unlock {  // buy character `index` with coins
  int index = 1;
};
struct Gift {  // take extra-coin gift `gift` (0 or 1: app/front/progress/progress_keeper.h)
  int gift = 0;
};
struct Daily {  // the day's course on or off
  bool on = false;
};
struct Volume {
  AudioChannel channel = AudioChannel::Music;
  int percent = 100;
};
struct DrawCap {  // frames a second drawn at most; 0: the display's refresh
  int fps = 0;
};
struct Mute {
  bool on = false;
};
struct FullScreen {};  // full screen on or off, as F11 does
struct Vibrate {
  bool on = false;
};
struct Calm {  // reduced motion: no shake, flash or confetti
  bool on = false;
};
struct Submit {};  // SUBMIT: the run on the game-over screen to the board (the name entry first, without a name)
struct Boards {};  // the BOARDS screen over the start screen
struct Name {      // the name typed on the name entry, taken with OK
  std::array<char, 16> text{};
  std::size_t length = 0;
  std::string_view View() const { return {text.data(), length}; }
};
struct Back {};  // the boards or the name entry closed
}  // namespace Choice

// Nothing chosen, or one of the choices.
using Answer = std::variant<std::monostate, Choice::Mode, Choice::Restart, Choice::Home, Choice::Dash, Choice::Pause,
                            Choice::Resume, Choice::Character, Choice::Unlock, Choice::Gift, Choice::Daily, Choice::Volume,
                            Choice::DrawCap, Choice::Mute, Choice::FullScreen, Choice::Vibrate, Choice::Calm,
                            Choice::Submit, Choice::Boards, Choice::Name, Choice::Back>;

inline Answer Nothing() { return Answer{std::in_place_index<0>}; }

}  // namespace Pellmora

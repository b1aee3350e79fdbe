#pragma once
// What the player did since the last loop: a back end's events (SDL's, the page's) boiled down to the
// game's own intents; the keys as key_table.h has them.
#include <array>

#include "app/front/draw/canvas.h"

namespace Pellmora {

// What a dash came from: a tap (the mouse, a finger, a timed tap) or the space key; a recording keeps
// the two apart.
enum class DashFrom { Tap, Space };

struct FrameInput {
  bool tap = false;  // mouse button 0 or a touch, counted once; `tapAt` in logical pixels
  Pt tapAt;
  bool touch = false;  // a finger touched: from now on the hints speak of taps only
  bool space = false;
  bool pauseKey = false;  // Esc or P
  bool muteKey = false;   // M
  bool fullScreenKey = false;  // F11
  bool restartKey = false;     // Enter or R
  bool dailyKey = false;       // D: the day's course on or off, on the start screen
  int pickStep = 0;            // Left or Right arrow on the start screen: -1 or +1
  int modeKey = -1;            // 1, 2 or 3 pick a mode from the keyboard: 0, 1 or 2
  bool suspend = false;        // focus lost, hidden, minimised
  bool comeBack = false;       // focus gained, shown, restored
  bool background = false;     // the app is going to the background: save too
  bool quit = false;
  // A gamepad: the d-pad moves the focus over a menu's buttons, any face button presses (in play, taps).
  int focusStep = 0;     // -1 back (left, up), +1 on (right, down)
  bool confirm = false;  // A, B, X or Y
  // While a name is typed: the letters, digits, spaces, '-' and '_' typed on a keyboard, '\b' for
  // Backspace, oldest first (those keys then do nothing else).
  std::array<char, 8> typed{};
  std::size_t typedCount = 0;
  void Type(char c) {
    if (typedCount < typed.size()) typed[typedCount++] = c;
  }
  // A key was pressed: the hints may name keys again.
  bool AnyKey() const {
    return space || pauseKey || muteKey || fullScreenKey || restartKey || dailyKey || pickStep != 0 || modeKey >= 0 ||
           typedCount > 0;
  }
  bool Any() const { return tap || space || pauseKey || restartKey || dailyKey || modeKey >= 0 || confirm || focusStep != 0; }
};

}  // namespace Pellmora

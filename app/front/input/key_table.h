#pragma once
// The game's keys, one table for the desktop and the page: each key by the names the two know it by
// (SDL's key name, the browser's KeyboardEvent.code) and what it does. A key not in it stays the
// platform's (the page's reload and tabs).
#include <string_view>

#include "app/front/input/frame_input.h"

namespace Pellmora {

enum class KeyDoes { Dash, Pause, Mute, FullScreen, Restart, PickBack, PickOn, Mode1, Mode2, Mode3, Daily };

struct KeyRow {
  std::string_view desktop;  // SDL_GetKeyName's
  std::string_view page;     // KeyboardEvent.code
  KeyDoes does;
};

// The row of the key SDL names `sdlName`, or of the page's `code`; null for a key the game leaves alone.
const KeyRow* DesktopKey(std::string_view sdlName);
const KeyRow* PageKey(std::string_view code);
// What the key types into a name (A-Z, 0-9, space, '-', '_' with Shift, '\b' for Backspace; the
// keypad's too), or 0 for a key that types nothing there.
char DesktopTyped(std::string_view sdlName, bool shift);
char PageTyped(std::string_view code, bool shift);
// Adds what the key does to the loop's input.
void PressKey(KeyDoes does, FrameInput& in);

}  // namespace Pellmora

/*
 * Translates key names into game actions and typed characters. DesktopKey and PageKey search the
 * same table by different columns, and PressKey writes the action of the row they find into a
 * FrameInput. Typing does not use the table: DesktopTyped and PageTyped strip their platform's
 * prefixes and leave the rest to Typed.
 */
#include "app/front/input/key_table.h"

#include <array>

namespace Pellmora {

namespace {
// F besides F11: a browser keeps F11 for itself.
constexpr std::array<KeyRow, 15> kKeys{{
    {"Space", "Space", KeyDoes::Dash},
    {"Escape", "Escape", KeyDoes::Pause},
    {"P", "KeyP", KeyDoes::Pause},
    {"M", "KeyM", KeyDoes::Mute},
    {"F11", "F11", KeyDoes::FullScreen},
    {"F", "KeyF", KeyDoes::FullScreen},
    {"Return", "Enter", KeyDoes::Restart},
    {"Keypad Enter", "NumpadEnter", KeyDoes::Restart},
    {"R", "KeyR", KeyDoes::Restart},
    {"Left", "ArrowLeft", KeyDoes::PickBack},
    {"Right", "ArrowRight", KeyDoes::PickOn},
    {"1", "Digit1", KeyDoes::Mode1},
    {"2", "Digit2", KeyDoes::Mode2},
    {"3", "Digit3", KeyDoes::Mode3},
    {"D", "KeyD", KeyDoes::Daily},
}};
}  // namespace

// The match is exact, capitals included. The row belongs to a constant table, so the pointer stays
// valid as long as the program runs.
const KeyRow* DesktopKey(std::string_view sdlName) {
  for (const KeyRow& row : kKeys)
    if (row.desktop == sdlName) return &row;
  return nullptr;
}

const KeyRow* PageKey(std::string_view code) {
  for (const KeyRow& row : kKeys)
    if (row.page == code) return &row;
  return nullptr;
}

namespace {
char Typed(std::string_view name, bool shift) {
  // Letter keys are named by their capitals, so names are typed in capitals with or without Shift.
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) return name[0];
  if (name == "Space") return ' ';
  if (name == "-") return shift ? '_' : '-';
  if (name == "Backspace") return '\b';
  return 0;
}
}  // namespace

char DesktopTyped(std::string_view sdlName, bool shift) {
  constexpr std::string_view pad = "Keypad ";
  // The length check strips only keys with one character after the prefix: "Keypad 7" becomes "7",
  // while "Keypad Enter" stays whole and types nothing.
  if (sdlName.starts_with(pad) && sdlName.size() == pad.size() + 1) sdlName.remove_prefix(pad.size());
  return Typed(sdlName, shift);
}

char PageTyped(std::string_view code, bool shift) {
  // Caught before the loop, because Typed knows this key only by the name "-".
  if (code == "Minus" || code == "NumpadSubtract") return shift ? '_' : '-';
  // "KeyA" gives A and "Numpad5" gives 5; "NumpadEnter" is too long to be stripped, and Typed
  // answers it with 0.
  for (std::string_view prefix : {"Key", "Digit", "Numpad"})
    if (code.starts_with(prefix) && code.size() == prefix.size() + 1) return Typed(code.substr(prefix.size()), shift);
  return Typed(code, shift);
}

// Fields are set and never cleared, so several keys in one loop add up; for pickStep and modeKey
// the last press wins.
void PressKey(KeyDoes does, FrameInput& in) {
  switch (does) {
    case KeyDoes::Dash: in.space = true; break;
    case KeyDoes::Pause: in.pauseKey = true; break;
    case KeyDoes::Mute: in.muteKey = true; break;
    case KeyDoes::FullScreen: in.fullScreenKey = true; break;
    case KeyDoes::Restart: in.restartKey = true; break;
    case KeyDoes::PickBack: in.pickStep = -1; break;
    case KeyDoes::PickOn: in.pickStep = 1; break;
    case KeyDoes::Mode1: in.modeKey = 0; break;
    case KeyDoes::Mode2: in.modeKey = 1; break;
    case KeyDoes::Mode3: in.modeKey = 2; break;
    case KeyDoes::Daily: in.dailyKey = true; break;
  }
}

}  // namespace Pellmora

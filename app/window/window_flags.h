/*
 * Turns the text given after a window flag into a field of `Options::window`. A table row ties a
 * flag's spelling and help text to a setter, and the exported span hands those rows to whoever
 * reads the command line. A setter that takes a value checks it first: a refused value comes back
 * as a `ReadError` with the options untouched, an accepted one is stored and an empty `ReadError`
 * returned. The setters share nothing but the `Options` passed in, so a flag given twice keeps the
 * later value.
 */
#pragma once
// The window's rows of the flag table (app/run/flag_table.h). Header only and free of SDL: the program's
// command line (app/main/command_line.cpp), built without the window too, reads them.
#include <span>
#include <string_view>

#include "app/run/flag_table.h"
#include "app/run/options.h"
#include "platform/services/player_identity.h"

namespace Pellmora {

namespace WindowFlagRows {

inline ReadError SetScreenshot(std::string_view v, Options& o) {
  // The length test must come first: on text shorter than four characters `size() - 4` would wrap
  // round and `substr` throw. Five is the least that leaves a name before the ending, so "a.png"
  // passes and ".png" does not; "a.PNG" fails too, as case counts.
  if (v.size() < 5 || v.substr(v.size() - 4) != ".png")
    return ReadError::Because("needs a file name ending in .png, not " + QuotedFlagValue(v));
  o.window.screenshotPath = v;
  return {};
}

inline ReadError SetDataDir(std::string_view v, Options& o) {
  // Only emptiness is checked; whether the folder exists is not looked at here.
  if (v.empty()) return ReadError::Because("needs a folder name");
  o.window.dataDir = v;
  return {};
}

inline ReadError SetFps(std::string_view v, Options& o) {
  int n = 0;
  // `n` is compared only once the parse has succeeded. 0 is refused, so it cannot be typed to ask
  // for the default.
  if (!ParseFlagNumber(v, n) || n < 1 || n > 1000)
    return ReadError::Because("needs a whole number of frames a second from 1 to 1000, not " + QuotedFlagValue(v));
  o.window.fps = n;
  return {};
}

inline ReadError SetIcon(std::string_view v, Options& o) {
  if (v.size() < 5 || v.substr(v.size() - 4) != ".png")
    return ReadError::Because("needs a file name ending in .png, not " + QuotedFlagValue(v));
  o.window.iconPath = v;
  return {};
}

inline ReadError SetIconSize(std::string_view v, Options& o) {
  int n = 0;
  // Both ends are allowed: 16 and 1024 pass, 15 and 1025 do not.
  if (!ParseFlagNumber(v, n) || n < 16 || n > 1024)
    return ReadError::Because("needs a whole number of pixels from 16 to 1024, not " + QuotedFlagValue(v));
  o.window.iconSize = n;
  return {};
}

// The field to set is a template argument, so each volume gets a plain function with the same
// signature as the other setters, which a row can hold without a capture.
template <int WindowOptions::*volume>
ReadError SetVolume(std::string_view v, Options& o) {
  int n = 0;
  // 0 is a valid volume, unlike a frame rate of 0.
  if (!ParseFlagNumber(v, n) || n < 0 || n > 100)
    return ReadError::Because("needs a whole number of percent from 0 to 100, not " + QuotedFlagValue(v));
  o.window.*volume = n;
  return {};
}

inline ReadError SetServer(std::string_view v, Options& o) {
  std::string why;
  // The parse serves only as a check: the text is stored as typed. `why` lands after "is" in the
  // message, so it has to read on from there.
  if (!ParseServerAddress(v, why))
    return ReadError::Because("needs the board's address, http://HOST[:PORT]; " + QuotedFlagValue(v) + " is " + why);
  o.window.server = v;
  return {};
}

// Rows with an empty second field are switches, whose lambdas ignore the text and set a bool.
// Limits quoted in the help are written out again in the setters, so change both together.
inline constexpr FlagRow kRows[] = {
    {"--screenshot", "FILE.png", "window: write the frame after --frames frames as PNG, then quit", SetScreenshot},
    {"--data-dir", "DIR", "window: save progress in DIR (default: the user's data folder)", SetDataDir},
    {"--stats", "", "window: print start-up and frame timings when it closes",
     [](std::string_view, Options& o) { return (o.window.stats = true, ReadError{}); }},
    {"--fps", "N", "window: draw at most N frames a second (default: the display's, up to 144)", SetFps},
    {"--mute", "", "window: start with the sound off, as M does (kept with the progress)",
     [](std::string_view, Options& o) { return (o.window.mute = true, ReadError{}); }},
    {"--music-volume", "N", "window: the music's volume in percent, 0 to 100 (kept with the progress)",
     SetVolume<&WindowOptions::musicVolume>},
    {"--effects-volume", "N", "window: the sound effects' volume in percent, 0 to 100 (kept with the progress)",
     SetVolume<&WindowOptions::effectsVolume>},
    {"--server", "URL", "window: send runs to the board at URL, http://HOST[:PORT] (kept with the progress)", SetServer},
    {"--icon", "FILE.png", "draw the game's icon into FILE.png and quit", SetIcon},
    {"--icon-size", "N", "the icon's width and height in pixels, 16 to 1024 (default 256)", SetIconSize},
    {"--icon-maskable", "", "with --icon: the cube on an opaque sky, inside the middle a launcher may crop to",
     [](std::string_view, Options& o) { return (o.window.iconMaskable = true, ReadError{}); }},
};

}  // namespace WindowFlagRows

// A view of the array, not a copy: a row added to `kRows` shows up here by itself.
inline constexpr std::span<const FlagRow> kWindowFlags = WindowFlagRows::kRows;

}  // namespace Pellmora

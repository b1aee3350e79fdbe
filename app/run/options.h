#pragma once
// What the command line asks of a run, the tools' and the window's parts with it. The program's command
// line fills it (app/main/command_line.h) from the flag tables' rows (app/run/flag_table.h).
// Without --headless the window opens (when it is built).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/run/tool_options.h"
#include "app/run/window_options.h"

namespace Pellmora {

struct Options {
  bool headless = false;
  bool help = false;
  int mode = 0;        // 0 endless course, 1 sheets, 2 boss
  bool modeGiven = false;  // --mode was given: a front end starts that mode at once
  uint64_t seed = 1;   // the shared generator's seed: one seed and one input set replay one run
  bool seedGiven = false;  // --seed or --daily: every run plays that seed; else the player's runs pick their own
  std::optional<int64_t> dailyDay;  // --daily: the day whose course is played (app/run/calendar.h)
  int64_t frames = 0;  // frames stepped after the mode button is pressed
  std::string scenePath;
  std::optional<float> dt;      // the fixed real delta; otherwise 1 / the game controller's targetFrameRate
  std::vector<int64_t> tapAt;   // frames (counted from 1) in which mouse button 0 goes down, ascending
  int64_t tapEvery = 0;         // and every N-th frame, when N > 0
  bool restart = false;         // restart on the game-over screen and play on in the same mode
  ToolOptions tools;            // the autoplayer, replays, the trace, the soak (app/run/tool_options.h)
  WindowOptions window;         // screenshot, save folder, timings (app/run/window_options.h)
};

}  // namespace Pellmora

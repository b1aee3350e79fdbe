#pragma once
// The command line: every flag is a row of a table (app/flag_table.h); `pellmora --help` lists them.
// Without --headless the window opens (when it is built).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/flag_table.h"
#include "app/tools/tool_options.h"
#include "app/window/window_options.h"

namespace Pellmora {

struct Options {
  bool headless = false;
  bool help = false;
  int mode = 0;        // 0 endless course, 1 sheets, 2 boss
  uint64_t seed = 1;   // the shared generator's seed: one seed and one input set replay one run
  int64_t frames = 0;  // frames stepped after the mode button is pressed
  std::string scenePath;
  std::optional<float> dt;      // the fixed real delta; otherwise 1 / the game controller's targetFrameRate
  std::vector<int64_t> tapAt;   // frames (counted from 1) in which mouse button 0 goes down, ascending
  int64_t tapEvery = 0;         // and every N-th frame, when N > 0
  bool restart = false;         // restart on the game-over screen and play on in the same mode
  ToolOptions tools;            // the autoplayer, replays, the trace, the soak (app/tools/tool_options.h)
  WindowOptions window;         // screenshot, save folder, timings (app/window/window_options.h)
};

struct OptionsParse {
  Options options;
  std::string error;  // what is wrong, naming the flag (both flags of a clash); empty when the line was fine
};

OptionsParse ParseOptions(int argc, const char* const* argv);
// The row of the flag named `name` ("--seed", or "-h"), in any of the tables; null for none.
const FlagRow* FindFlag(std::string_view name);
const char* Usage();

// The run's own flags; the tools' (kToolFlags) and the window's (kWindowFlags) are tables of their own.
extern const std::span<const FlagRow> kRunFlags;

}  // namespace Pellmora

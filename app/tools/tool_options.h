#pragma once
// The command-line flags of the tools: the autoplayer, replays, the event trace, the soak and starved
// pools. The runner's option parser hands every flag it does not know to ParseToolFlag.
//   --bot            the autoplayer taps
//   --record FILE    write the run as a replay file
//   --replay FILE    play a replay file again and check its state hashes (its seed, mode and inputs)
//   --trace FILE     write one JSON line per game event
//   --soak           the bot plays, restarts after each death, and every invariant is checked each frame
//   --stock-cap N    cut every pool stock to at most N objects
#include <string>
#include <string_view>

namespace Pellmora {

struct ToolOptions {
  bool bot = false;
  bool soak = false;
  std::string recordPath;
  std::string replayPath;
  std::string tracePath;
  int stockCap = -1;  // -1: the scene's own stock

  bool Any() const {
    return bot || soak || !recordPath.empty() || !replayPath.empty() || !tracePath.empty() || stockCap >= 0;
  }
};

enum class ToolFlag { NotMine, Switch, Valued };
ToolFlag ClassifyToolFlag(std::string_view flag);
// Sets one flag (`value` is ignored for a switch). Returns what is wrong, naming the flag, or "".
std::string ApplyToolFlag(std::string_view flag, std::string_view value, ToolOptions& tools);
// Flags that cannot go together; "" when they can.
std::string CheckToolOptions(const ToolOptions& tools);
const char* ToolUsage();

}  // namespace Pellmora

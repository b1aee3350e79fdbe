#pragma once
// The command-line flags of the tools: the autoplayer, replays, the event trace, the soak and starved
// pools, as rows of the flag table (app/flag_table.h); `pellmora --help` lists them.
#include <span>
#include <string>

#include "app/flag_table.h"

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

extern const std::span<const FlagRow> kToolFlags;

// What a recording must fit, checked before the run: a run that --replay would refuse is not recorded.
ReadError CheckToolLimits(const Options& options);

}  // namespace Pellmora

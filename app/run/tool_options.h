#pragma once
// What the tools' command-line flags set: the autoplayer, replays, the event trace, the soak and starved
// pools (their rows: app/tools/tool_flags.h).
#include <string>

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

}  // namespace Pellmora

#pragma once
// Plays a submitted replay from its first frame with the server's own scene file and judges it: the run
// is taken only if it is one game of the current replay format, recorded with this scene at the game's
// fixed step within the recorder's limits, carrying every state hash the recorder stores, and played
// here it goes the same way hash for hash. Its score, mode, seed and length are what the play gave.
// Runs in the worker process (server/replay_worker.h), where a replay that takes too long is cut off.
#include <string>
#include <string_view>

#include "server/run_verdict.h"

namespace Pellmora {

RunVerdict CheckRun(std::string_view replayBytes, const std::string& scenePath);

}  // namespace Pellmora

#pragma once
// A headless run with the tools: the bot or a tap schedule or a replay for input; a recording, a trace
// and the invariants as it goes; restarts after each death when asked (always in a soak). It prints the
// runner's summary line and returns the exit status: 0, 1 for a replay that went another way or a broken
// invariant (naming the frame) or a summary line that could not be written, 2 for a bad scene or replay
// file.
#include <cstdint>
#include <string>

#include "app/run/options.h"

namespace Pellmora {

struct SceneFile;

int RunToolSession(const Options& options);

// Cuts every pool stock of the scene to at most `cap` objects (-1 leaves it as it is).
void CapStock(SceneFile& scene, int cap);

}  // namespace Pellmora

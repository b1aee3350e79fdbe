#pragma once
// The headless command: a fixed-step run that prints the runner's summary line, or a run with the tools
// (app/tools/tool_session.h) when a tool's flag is given.
#include "app/run/options.h"

namespace Pellmora {

// Returns the exit status: 0; 1 when the summary line cannot be written; 2 for a bad scene file; 128 +
// the signal that stopped the run.
int RunHeadless(const Options& options);

}  // namespace Pellmora

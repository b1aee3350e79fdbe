#pragma once
// The command-line flags of the tools: the autoplayer, replays, the event trace, the soak and starved
// pools, as rows of the flag table (app/run/flag_table.h); `pellmora --help` lists them. What they set is
// ToolOptions (app/run/tool_options.h).
#include <span>

#include "app/run/flag_table.h"

namespace Pellmora {

extern const std::span<const FlagRow> kToolFlags;

// What a recording must fit, checked before the run: a run that --replay would refuse is not recorded.
ReadError CheckToolLimits(const Options& options);

}  // namespace Pellmora

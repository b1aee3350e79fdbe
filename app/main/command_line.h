#pragma once
// The program's command line: every flag is a row of a table (app/run/flag_table.h), the run's own here,
// the tools' (app/tools/tool_flags.h) and the window's (app/window/window_flags.h) tables of their own;
// parsing and `pellmora --help` are made from all three.
#include <span>
#include <string>
#include <string_view>

#include "app/run/flag_table.h"
#include "app/run/options.h"

namespace Pellmora {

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

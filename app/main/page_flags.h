#pragma once
// The browser page's flags: the address's query string (?mode=1&seed=7&fps=30&bot) read as a command
// line, through the same flag table and checks, so that a bad value is refused with the desktop's own
// message. Only the flags that mean something on a page are taken; the others are refused by name.
// The query is outside input: it is decoded as text and goes nowhere but into the table's readers.
#include <string_view>

#include "app/main/command_line.h"

namespace Pellmora {

struct PageFlags {
  OptionsParse parse;  // the options, or the error naming what is wrong
};

// `query` is the address's search part, with or without its leading '?'.
PageFlags ParsePageFlags(std::string_view query);

}  // namespace Pellmora

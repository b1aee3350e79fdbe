/*
 * Handles the tool flags in three stages: classifying a flag tells whether a value follows it,
 * applying it stores the result in ToolOptions, and a last check looks for combinations that
 * cannot go together. Errors come back as text, with an empty string meaning success. A new flag
 * must be added to the classifier, to the apply chain and to the usage text alike.
 */
#include "app/tools/tool_options.h"

#include <charconv>

namespace Pellmora {

ToolFlag ClassifyToolFlag(std::string_view flag) {
  if (flag == "--bot" || flag == "--soak") return ToolFlag::Switch;
  if (flag == "--record" || flag == "--replay" || flag == "--trace" || flag == "--stock-cap") return ToolFlag::Valued;
  return ToolFlag::NotMine;
}

std::string ApplyToolFlag(std::string_view flag, std::string_view value, ToolOptions& tools) {
  if (flag == "--bot") {
    tools.bot = true;
  } else if (flag == "--soak") {
    tools.soak = true;
  } else if (flag == "--record" || flag == "--replay" || flag == "--trace") {
    if (value.empty()) return std::string(flag) + " needs a file name";
    std::string& path = flag == "--record" ? tools.recordPath : flag == "--replay" ? tools.replayPath : tools.tracePath;
    path = value;
  } else if (flag == "--stock-cap") {
    int n = -1;
    const char* end = value.data() + value.size();
    auto [p, ec] = std::from_chars(value.data(), end, n);
    // The whole value must be a number: "12x" stops before the end, an overflowing number sets ec,
    // and "-3" parses but is below zero. Because n is copied only after these tests, a refused
    // value leaves stockCap as it was.
    if (value.empty() || ec != std::errc{} || p != end || n < 0)
      return "--stock-cap needs a whole number >= 0, not \"" + std::string(value) + "\"";
    tools.stockCap = n;
  } else {
    return "unknown flag \"" + std::string(flag) + "\"";
  }
  return "";
}

// Call this after every flag has been applied, since flags may come in any order and a conflict
// shows only once both are stored.
std::string CheckToolOptions(const ToolOptions& tools) {
  if (!tools.replayPath.empty()) {
    if (tools.bot || tools.soak) return "--replay plays the inputs of its file; it takes no --bot or --soak";
    if (!tools.recordPath.empty()) return "--replay and --record cannot go together";
    // The default is -1 and negatives are refused when applied, so any value from 0 up means the
    // flag was given, including --stock-cap 0.
    if (tools.stockCap >= 0) return "--replay takes the stock cap from its file; it takes no --stock-cap";
  }
  return "";
}

const char* ToolUsage() {
  return "  --bot          the autoplayer taps\n"
         "  --record FILE  write the run as a replay file\n"
         "  --replay FILE  play a replay file again (its seed, mode and inputs), checking its state hashes;\n"
         "                 exit 1 at the first frame that differs, 2 for a bad file\n"
         "  --trace FILE   write one JSON line per game event (see the README, \"Event trace\")\n"
         "  --soak         the bot plays, restarts after each death, and the invariants are checked every\n"
         "                 frame; exit 1 naming the first broken one and its frame\n"
         "  --stock-cap N  cut every pool stock to at most N objects\n";
}

}  // namespace Pellmora

/*
 * Turns the tools' command-line flags into fields of the options' tools part and refuses values
 * that cannot work. Each table row pairs a flag with a function that stores its value and returns
 * a ReadError, empty when all is well; some rows add the flags they clash with or the reason the
 * window does not take them. CheckToolLimits weighs two options against each other, so it needs
 * both to have been read.
 */
#include "app/tools/tool_flags.h"

#include "app/run/options.h"
#include "app/tools/replay.h"

namespace Pellmora {

namespace {

ReadError SetPath(std::string_view v, std::string& path) {
  if (v.empty()) return ReadError::Because("needs a file name");
  path = v;
  return {};
}

ReadError SetStockCap(std::string_view v, Options& o) {
  // A negative number is refused because a negative stockCap means that no cap was given; 0 is a
  // valid cap and empties every stock.
  if (!ParseFlagNumber(v, o.tools.stockCap) || o.tools.stockCap < 0)
    return ReadError::Because("needs a whole number >= 0, not " + QuotedFlagValue(v));
  return {};
}

constexpr std::string_view kCarries = "a replay carries its own seed, mode and inputs";
constexpr FlagClash kReplayClashes[] = {
    {"--seed", kCarries},
    {"--mode", kCarries},
    {"--frames", kCarries},
    {"--tap-every", kCarries},
    {"--tap-at", kCarries},
    {"--dt", kCarries},
    {"--restart", kCarries},
    {"--bot", "--replay plays the inputs of its file"},
    {"--soak", "--replay plays the inputs of its file"},
    {"--record", "a replay is played, not recorded again"},
    {"--stock-cap", "a replay takes the stock cap from its file"},
};

// The comma expressions in the flags without a value set the field first and then yield an empty
// ReadError, which means success.
constexpr FlagRow kToolRows[] = {
    {"--bot", "", "the autoplayer taps", [](std::string_view, Options& o) { return (o.tools.bot = true, ReadError{}); }},
    {"--record", "FILE", "write the run as a replay file",
     [](std::string_view v, Options& o) { return SetPath(v, o.tools.recordPath); }},
    {"--replay", "FILE",
     "play a replay file again (its seed, mode and inputs), checking its state hashes;\n"
     "exit 1 at the first frame that differs, 2 for a bad file",
     [](std::string_view v, Options& o) { return SetPath(v, o.tools.replayPath); }, kReplayClashes},
    {"--trace", "FILE", "write one JSON line per game event (see docs/tools.md, \"Event trace\")",
     [](std::string_view v, Options& o) { return SetPath(v, o.tools.tracePath); }, {},
     "the window writes no event trace"},
    {"--soak", "",
     "the bot plays, restarts after each death, and the invariants are checked every\n"
     "frame; exit 1 naming the first broken one and its frame",
     [](std::string_view, Options& o) { return (o.tools.soak = true, ReadError{}); }, {}, "the window runs no soak"},
    {"--stock-cap", "N", "cut every pool stock to at most N objects", SetStockCap},
};

}  // namespace

const std::span<const FlagRow> kToolFlags = kToolRows;

ReadError CheckToolLimits(const Options& o) {
  // Exactly kMaxRecordFrames frames still pass. Without --record the path is empty and any length
  // is allowed.
  if (!o.tools.recordPath.empty() && o.frames > static_cast<int64_t>(kMaxRecordFrames))
    return ReadError::Because("keeps at most " + std::to_string(kMaxRecordFrames) + " frames (a replay file holds at most " +
                              std::to_string(kMaxReplayBytes >> 20) + " MiB); --frames is " + std::to_string(o.frames))
        .In("--record");
  return {};
}

}  // namespace Pellmora

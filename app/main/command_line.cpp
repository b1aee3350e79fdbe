/*
 * Turns the command line into Options with the help of flag tables. ParseOptions finds each flag's
 * row and hands its value to the row's setter, which checks and stores it. Rules that involve
 * several flags wait until all are read, so the order of flags does not matter to them. The first
 * failure ends the parse with a message in `error`. Usage builds the help text from the same
 * tables, so a new row is both parsed and listed.
 */
#include "app/main/command_line.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/run/calendar.h"
#include "app/run/game_scene.h"
#include "app/tools/replay.h"
#include "app/tools/tool_flags.h"
#include "app/window/window_flags.h"

namespace Pellmora {

namespace {

// Gives only the end of a sentence, because ParseOptions adds the flag's name in front: "--mode"
// and "must be 0, 1 or 2, not 5". A default ReadError means success.
ReadError Bad(std::string what) { return ReadError::Because(std::move(what)); }

ReadError SetMode(std::string_view v, Options& o) {
  int64_t n = 0;
  if (!ParseFlagNumber(v, n)) return Bad("needs an integer, not " + QuotedFlagValue(v));
  if (n < 0 || n > 2) return Bad("must be 0, 1 or 2, not " + std::string(v));
  o.mode = static_cast<int>(n);
  // Tells an explicit --mode 0 from no flag at all, since both leave `mode` at 0.
  o.modeGiven = true;
  return {};
}

ReadError SetSeed(std::string_view v, Options& o) {
  if (!ParseFlagNumber(v, o.seed)) return Bad("needs a whole number >= 0, not " + QuotedFlagValue(v));
  o.seedGiven = true;
  return {};
}

// The day's course: the seed every player of that date plays.
ReadError SetDaily(std::string_view v, Options& o) {
  const std::optional<int64_t> day = v == "today" ? std::optional<int64_t>(WallClock::Today()) : ParseDate(v);
  if (!day) return Bad("needs a date YYYY-MM-DD (from 1970) or today, not " + QuotedFlagValue(v));
  o.dailyDay = *day;
  // Derived from the day stored above and not from a second look at the clock, so date and seed
  // agree even if midnight passes meanwhile.
  o.seed = DailySeed(*day);
  o.seedGiven = true;
  return {};
}

ReadError SetFrames(std::string_view v, Options& o) {
  // The number is stored before its sign is checked, so a refused value may stay in the options.
  // They count only when the parse reports no error.
  if (!ParseFlagNumber(v, o.frames) || o.frames < 0) return Bad("needs a whole number >= 0, not " + QuotedFlagValue(v));
  return {};
}

ReadError SetScene(std::string_view v, Options& o) {
  // Catches an empty argument given on purpose; a value left out altogether is caught in
  // ParseOptions.
  if (v.empty()) return Bad("needs a file name");
  o.scenePath = v;
  return {};
}

// The range a replay holds: what is run can be recorded, and what is recorded can be played.
ReadError SetDt(std::string_view v, Options& o) {
  float dt = 0;
  // NaN compares false with everything and would pass both range tests, so isfinite has to be
  // asked as well.
  if (!ParseFlagNumber(v, dt) || !std::isfinite(dt) || dt <= 0 || dt > kMaxReplayDt)
    return Bad("needs a number of seconds > 0 and at most " + std::to_string(static_cast<int>(kMaxReplayDt)) +
               " (the longest frame a replay holds), not " + QuotedFlagValue(v));
  o.dt = dt;
  return {};
}

// Takes one number a pass. "30,5" stores 30, drops it with its comma, stores 5, finds no further
// comma and stops; the sort then gives 5, 30.
ReadError SetTapAt(std::string_view v, Options& o) {
  std::string_view rest = v;
  while (true) {
    std::size_t comma = rest.find(',');
    int64_t n = 0;
    // Without a comma left, substr runs to the end and takes the last number. `n` starts at 0 in
    // each pass, so an empty item, as after a trailing comma, is refused.
    if (!ParseFlagNumber(rest.substr(0, comma), n) || n < 1)
      return Bad("needs frame numbers >= 1 separated by commas, not " + QuotedFlagValue(v));
    o.tapAt.push_back(n);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // Puts the frames in rising order however they were typed; a frame named twice stays in twice.
  std::sort(o.tapAt.begin(), o.tapAt.end());
  return {};
}

ReadError SetTapEvery(std::string_view v, Options& o) {
  if (!ParseFlagNumber(v, o.tapEvery) || o.tapEvery < 1) return Bad("needs a whole number >= 1, not " + QuotedFlagValue(v));
  return {};
}

constexpr std::string_view kWindowOnly = "--headless opens no window";
// A clash is listed on one of its two flags only; FindClash compares every given row with all the
// others, so that is enough whichever comes first.
constexpr FlagClash kHeadlessClashes[] = {
    {"--screenshot", kWindowOnly}, {"--data-dir", kWindowOnly}, {"--stats", kWindowOnly}};

constexpr FlagClash kDailyClashes[] = {{"--seed", "the date gives the seed"},
                                       {"--replay", "a replay carries its own seed"}};

// An empty argument name marks a flag that takes no value. The small lambdas use the comma
// operator to set their flag and then return an empty ReadError, which is success.
constexpr FlagRow kRunRows[] = {
    {"--headless", "", "run without a window and print a summary line",
     [](std::string_view, Options& o) { return (o.headless = true, ReadError{}); }, kHeadlessClashes},
    {"--mode", "N", "0 endless course, 1 sheets, 2 boss (default 0)", SetMode},
    {"--seed", "S",
     "seed of the game's generator, a whole number >= 0 (default: 1 headless, a new one\n"
     "for each run the player starts in the window)",
     SetSeed},
    {"--daily", "DATE", "play the daily course of DATE (YYYY-MM-DD, UTC) or of today", SetDaily, kDailyClashes},
    {"--frames", "F", "frames to step after the mode is chosen, >= 0 (default 0)", SetFrames},
    {"--scene", "FILE", "the scene file (default: the game's own)", SetScene},
    {"--dt", "D", "fixed frame time in seconds, > 0 and at most 1 (default 1 / the target frame rate)", SetDt},
    {"--tap-at", "LIST", "tap in these frames, counted from 1 (comma-separated)", SetTapAt},
    {"--tap-every", "N", "tap every N-th frame, N >= 1", SetTapEvery},
    {"--restart", "", "restart when the game-over screen shows, and play on",
     [](std::string_view, Options& o) { return (o.restart = true, ReadError{}); }},
    {"--help", "", "print this and exit", [](std::string_view, Options& o) { return (o.help = true, ReadError{}); }},
};

// The run's, the tools' and the window's rows, in the order --help lists them.
std::span<const std::span<const FlagRow>> Tables() {
  // Filled on the first call and not during start-up, as the order in which different files set up
  // their globals is not fixed.
  static const std::span<const FlagRow> tables[] = {kRunFlags, kToolFlags, kWindowFlags};
  return tables;
}

std::string FlagMessage(const ReadError& e) { return Printable(e.source + " " + e.what); }

// The first clash among the flags given, in the order they were given.
std::string FindClash(const std::vector<const FlagRow*>& given) {
  // For "--seed 5 --daily today" the --seed row excludes nothing, but the --daily row lists
  // --seed, so the message starts "--daily and --seed cannot go together". An empty string means
  // no clash.
  for (const FlagRow* row : given)
    for (const FlagClash& clash : row->excludes)
      for (const FlagRow* other : given)
        if (other->name == clash.flag)
          return std::string(row->name) + " and " + std::string(clash.flag) + " cannot go together: " +
                 std::string(clash.why);
  return "";
}

}  // namespace

const std::span<const FlagRow> kRunFlags = kRunRows;

// Returns a pointer into the static tables, the same one for each spelling of a flag. ParseOptions
// relies on this to notice repeats, so -h after --help counts as given twice.
const FlagRow* FindFlag(std::string_view name) {
  if (name == "-h") name = "--help";
  for (std::span<const FlagRow> table : Tables())
    for (const FlagRow& row : table)
      if (row.name == name) return &row;
  return nullptr;
}

// The text is built once and kept in a static, so the returned pointer stays valid.
const char* Usage() {
  static const std::string text = [] {
    std::size_t width = 0;  // of the widest "--flag ARG", so the help lines up in one column
    for (std::span<const FlagRow> table : Tables())
      for (const FlagRow& row : table) width = std::max(width, row.name.size() + 1 + row.argument.size());
    const std::string indent(16, ' ');
    std::string synopsis = "usage: pellmora";
    std::size_t column = synopsis.size();
    std::string help;
    for (std::span<const FlagRow> table : Tables()) {
      for (const FlagRow& row : table) {
        std::string flag = std::string(row.name) + (row.argument.empty() ? "" : " " + std::string(row.argument));
        // An item costs its own length plus 3, for a space and two brackets. A new line gets 15
        // blanks, the length of "usage: pellmora", so its first bracket stands under the one in
        // the first line.
        if (column + flag.size() + 3 > 104) {
          synopsis += "\n" + indent.substr(1);
          column = indent.size() - 1;
        }
        synopsis += " [" + flag + "]";
        column += flag.size() + 3;
        // `width` is at least as long as any flag, so the subtraction cannot wrap below zero. With
        // a width of 16, "--tap-at LIST" has 13 characters and gets 5 blanks, so its help starts
        // in column 20, the width + 4 that continuation lines use.
        help += "  " + flag + std::string(width - flag.size() + 2, ' ');
        std::string_view rest = row.help;
        for (std::size_t nl; (nl = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(nl + 1))
          help += std::string(rest.substr(0, nl)) + "\n" + std::string(width + 4, ' ');
        help += std::string(rest) + "\n";
      }
    }
    return synopsis + "\n" + help;
  }();
  return text.c_str();
}

OptionsParse ParseOptions(int argc, const char* const* argv) {
  OptionsParse r;
  Options& o = r.options;
  // Set before the flags are read, so --scene can replace it.
  o.scenePath = GameScenePath();
  std::vector<const FlagRow*> given;
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    const FlagRow* row = FindFlag(flag);
    if (!row) {
      r.error = Printable("unknown flag " + QuotedFlagValue(flag));
      return r;
    }
    if (std::find(given.begin(), given.end(), row) != given.end()) {
      r.error = std::string(row->name) + " is given twice";
      return r;
    }
    given.push_back(row);
    std::string_view value;
    if (!row->argument.empty()) {
      if (i + 1 >= argc) {
        r.error = std::string(row->name) + " needs a value";
        return r;
      }
      // Takes the next argument whatever it looks like: in "--scene --mode" the second word
      // becomes the file name.
      value = argv[++i];
    }
    // --help is merely recorded here, so a bad flag after it still gives an error.
    if (ReadError e = row->set(value, o)) {
      r.error = FlagMessage(e.In(row->name));
      return r;
    }
  }
  if (std::string clash = FindClash(given); !clash.empty()) {
    r.error = clash;
    return r;
  }
  // Has to wait for the end of the loop, as --headless may come after a flag that needs it.
  if (!o.headless)
    for (const FlagRow* row : given)
      if (!row->headlessOnly.empty()) {
        r.error = std::string(row->name) + " works only with --headless: " + std::string(row->headlessOnly);
        return r;
      }
  if (ReadError e = CheckToolLimits(o)) r.error = FlagMessage(e);
  return r;
}

}  // namespace Pellmora

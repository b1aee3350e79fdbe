/*
 * Reads the command line in one pass, sending each word to the switches handled here, to the
 * tools' flags, to the window's flags or to the run's own valued flags, in that order. The number
 * readers accept a text only if all of it is a number, and each message quotes what was typed. The
 * first error ends the parse; an empty error string means the line was fine. Options set before an
 * error stay in the result, so callers must look at the error first.
 */
#include "app/options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <string_view>

#include "app/game_scene.h"

namespace Pellmora {

namespace {

// The whole text must be consumed: "12x" stops at the x and fails, as does a number too large for
// 64 bits. On failure `out` may already have been written ("12x" leaves 12), so it counts only
// after a true result.
bool ParseInt(std::string_view text, int64_t& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc{} && p == end;
}

// Separate from ParseInt so that seeds above 9223372036854775807, the signed limit, still fit.
bool ParseUnsigned(std::string_view text, uint64_t& out) {
  if (text.empty() || text[0] == '-') return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc{} && p == end;
}

// strtof rather than from_chars, which the browser build's libc++ lacks for floats; the text from_chars
// would refuse (leading blanks or '+', hexadecimal) is refused first, so both builds take the same flags.
bool ParseFloat(std::string_view text, float& out) {
  // The emptiness test must come first, since the others read text[0]. The cast is needed because
  // isspace is undefined for negative char values.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+') return false;
  if (text.find_first_of("xX") != std::string_view::npos) return false;
  // strtof needs a terminated string, which a string_view does not promise.
  std::string copy(text);
  char* parsedEnd = nullptr;
  // strtof sets errno on a range error but does not clear it on success, so an older ERANGE would
  // otherwise refuse a good number.
  errno = 0;
  float value = std::strtof(copy.c_str(), &parsedEnd);
  // Refuses "1e50", which overflows a float, and "0.5s", where parsing stops at the s. "inf" and
  // "nan" do pass, so the caller has to test for them.
  if (errno == ERANGE || parsedEnd != copy.c_str() + copy.size()) return false;
  out = value;
  return true;
}

// Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::string.
std::string Quote(std::string_view s) {
  std::string quoted;
  quoted.reserve(s.size() + 2);
  quoted.append(1, '"').append(s).append(1, '"');
  return quoted;
}

}  // namespace

const char* Usage() {
  // Joined once, at the first call; the static string keeps the returned pointer valid.
  static const std::string text =
      std::string("usage: pellmora [--headless] [--mode N] [--seed S] [--frames F] [--scene FILE] [--dt D]\n"
         "                [--tap-at F1,F2,...] [--tap-every N] [--restart]\n"
         "                [--bot] [--record FILE] [--replay FILE] [--trace FILE] [--soak] [--stock-cap N]\n"
         "  --headless     run without a window and print a summary line\n"
         "  --mode N       0 endless course, 1 sheets, 2 boss (default 0)\n"
         "  --seed S       seed of the game's generator, a whole number >= 0 (default 1)\n"
         "  --frames F     frames to step after the mode is chosen, >= 0 (default 0)\n"
         "  --scene FILE   the scene file (default: the game's own)\n"
         "  --dt D         fixed frame time in seconds, > 0 (default 1 / the target frame rate)\n"
         "  --tap-at LIST  tap in these frames, counted from 1 (comma-separated)\n"
         "  --tap-every N  tap every N-th frame, N >= 1\n"
         "  --restart      restart when the game-over screen shows, and play on\n") +
      ToolUsage() + WindowUsage();
  return text.c_str();
}

OptionsParse ParseOptions(int argc, const char* const* argv) {
  OptionsParse r;
  Options& o = r.options;
  o.scenePath = GameScenePath();
  std::vector<std::string_view> seen;
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    // Holds flags but not their values, so "--seed 3 --frames 3" is no repetition.
    if (std::find(seen.begin(), seen.end(), flag) != seen.end()) {
      r.error = std::string(flag) + " is given twice";
      return r;
    }
    seen.push_back(flag);
    if (flag == "--headless") {
      o.headless = true;
      continue;
    }
    if (flag == "--restart") {
      o.restart = true;
      continue;
    }
    if (flag == "--help" || flag == "-h") {
      o.help = true;
      continue;
    }
    static constexpr std::string_view kValued[] = {"--mode", "--seed",   "--frames",   "--scene",
                                                   "--dt",   "--tap-at", "--tap-every"};
    if (ToolFlag tool = ClassifyToolFlag(flag); tool != ToolFlag::NotMine) {
      // The bounds test comes before the ++i below, which reads the value and moves the loop past
      // it. A flag without a value is applied with an empty one.
      if (tool == ToolFlag::Valued && i + 1 >= argc) {
        r.error = std::string(flag) + " needs a value";
        return r;
      }
      r.error = ApplyToolFlag(flag, tool == ToolFlag::Valued ? std::string_view(argv[++i]) : "", o.tools);
      if (!r.error.empty()) return r;
      continue;
    }
    if (WindowFlag win = ClassifyWindowFlag(flag); win != WindowFlag::NotMine) {
      if (win == WindowFlag::Valued && i + 1 >= argc) {
        r.error = std::string(flag) + " needs a value";
        return r;
      }
      r.error = ApplyWindowFlag(flag, win == WindowFlag::Valued ? std::string_view(argv[++i]) : "", o.window);
      if (!r.error.empty()) return r;
      continue;
    }
    // Checked before a value is asked for, so a mistyped flag at the end of the line is reported
    // as unknown rather than as lacking a value.
    if (std::find(std::begin(kValued), std::end(kValued), flag) == std::end(kValued)) {
      r.error = "unknown flag " + Quote(flag);
      return r;
    }
    if (i + 1 >= argc) {
      r.error = std::string(flag) + " needs a value";
      return r;
    }
    // Whatever word follows is the value, even one that begins with dashes.
    std::string_view value = argv[++i];
    int64_t n = 0;
    if (flag == "--mode") {
      if (!ParseInt(value, n)) {
        r.error = "--mode needs an integer, not " + Quote(value);
        return r;
      }
      // A second message for a well-formed number out of range: "x" needs an integer, while "3"
      // must be 0, 1 or 2.
      if (n < 0 || n > 2) {
        r.error = "--mode must be 0, 1 or 2, not " + std::string(value);
        return r;
      }
      o.mode = static_cast<int>(n);
    } else if (flag == "--seed") {
      if (!ParseUnsigned(value, o.seed)) {
        r.error = "--seed needs a whole number >= 0, not " + Quote(value);
        return r;
      }
    } else if (flag == "--frames") {
      if (!ParseInt(value, n) || n < 0) {
        r.error = "--frames needs a whole number >= 0, not " + Quote(value);
        return r;
      }
      o.frames = n;
    } else if (flag == "--scene") {
      if (value.empty()) {
        r.error = "--scene needs a file name";
        return r;
      }
      o.scenePath = value;
    } else if (flag == "--dt") {
      float dt = 0;
      // The finite test is what stops "inf" and "nan", which ParseFloat lets through.
      if (!ParseFloat(value, dt) || !std::isfinite(dt) || dt <= 0) {
        r.error = "--dt needs a number of seconds > 0, not " + Quote(value);
        return r;
      }
      o.dt = dt;
    } else if (flag == "--tap-at") {
      std::string_view rest = value;
      while (true) {
        std::size_t comma = rest.find(',');
        // "7,3" gives "7", then "3" once no comma is left, and is sorted to 3, 7 after the loop. A
        // trailing comma, as in "7,", leaves an empty item, which ParseInt refuses.
        std::string_view item = rest.substr(0, comma);
        if (!ParseInt(item, n) || n < 1) {
          r.error = "--tap-at needs frame numbers >= 1 separated by commas, not " + Quote(value);
          return r;
        }
        o.tapAt.push_back(n);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
      std::sort(o.tapAt.begin(), o.tapAt.end());
    } else if (flag == "--tap-every") {
      if (!ParseInt(value, n) || n < 1) {
        r.error = "--tap-every needs a whole number >= 1, not " + Quote(value);
        return r;
      }
      o.tapEvery = n;
    }
  }
  return r;
}

}  // namespace Pellmora

#include "app/main/page_flags.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/read_error.h"

namespace Pellmora {

namespace {

// What a page can use: the run's seed, mode, step and restart, the autoplayer, and the drawing and sound
// settings. Files (a scene, replays, traces, screenshots, a save folder, an icon) and --headless are the
// desktop's.
constexpr std::string_view kPageFlags[] = {"--mode", "--seed",         "--dt",   "--restart",      "--bot",
                                           "--fps",  "--music-volume", "--mute", "--effects-volume", "--daily"};

// Parameters that sites and mail add to a shared link, never the player: a link posted somewhere must still
// start the game, so these are passed over rather than refused.
bool AddedBySharing(std::string_view key) {
  constexpr std::string_view kAdded[] = {"fbclid", "gclid", "dclid", "msclkid", "mc_cid", "mc_eid", "igshid", "ref"};
  return key.substr(0, 4) == "utm_" || std::find(std::begin(kAdded), std::end(kAdded), key) != std::end(kAdded);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A query's part as text: %XX escapes and '+' for a blank. None for a broken escape.
std::optional<std::string> Decode(std::string_view part) {
  std::string out;
  out.reserve(part.size());
  for (std::size_t i = 0; i < part.size(); ++i) {
    if (part[i] == '+') {
      out += ' ';
    } else if (part[i] != '%') {
      out += part[i];
    } else {
      const int hi = i + 2 < part.size() ? HexDigit(part[i + 1]) : -1;
      const int lo = hi >= 0 ? HexDigit(part[i + 2]) : -1;
      if (lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    }
  }
  return out;
}

PageFlags Refused(std::string error) {
  PageFlags r;
  r.parse.error = Printable(error);
  return r;
}

}  // namespace

PageFlags ParsePageFlags(std::string_view query) {
  if (!query.empty() && query[0] == '?') query.remove_prefix(1);
  std::vector<std::string> words{"pellmora"};
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view piece = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (piece.empty()) continue;  // "?&seed=1", a trailing '&'
    const std::size_t eq = piece.find('=');
    const std::optional<std::string> key = Decode(piece.substr(0, eq));
    const std::optional<std::string> value =
        eq == std::string_view::npos ? std::optional<std::string>("") : Decode(piece.substr(eq + 1));
    if (!key || !value) return Refused("the address has a broken %-escape in " + QuotedFlagValue(piece));
    if (AddedBySharing(*key)) continue;
    const std::string flag = "--" + *key;
    const FlagRow* row = FindFlag(flag);
    if (!row) return Refused("unknown flag " + QuotedFlagValue(flag));
    if (std::find(std::begin(kPageFlags), std::end(kPageFlags), row->name) == std::end(kPageFlags))
      return Refused(flag + " does not apply in the browser page");
    if (row->argument.empty()) {
      if (!value->empty()) return Refused(flag + " takes no value, not " + QuotedFlagValue(*value));
      words.push_back(flag);
      continue;
    }
    if (eq == std::string_view::npos && row->name == "--daily") {
      words.insert(words.end(), {flag, "today"});  // ?daily: today's course, a link that is good every day
      continue;
    }
    if (eq == std::string_view::npos) return Refused(flag + " needs a value");
    words.push_back(flag);
    words.push_back(*value);
  }
  std::vector<const char*> argv;
  argv.reserve(words.size());
  for (const std::string& w : words) argv.push_back(w.c_str());
  PageFlags r;
  r.parse = ParseOptions(static_cast<int>(argv.size()), argv.data());
  return r;
}

}  // namespace Pellmora

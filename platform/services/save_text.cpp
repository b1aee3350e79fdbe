#include "platform/services/save_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <system_error>
#include <type_traits>
#include <variant>

#include "platform/engine/fnv1a.h"
#include "platform/services/base64.h"
#include "platform/services/player_identity.h"

// The file, one entry a line, the last line a checksum of every byte before it:
//   pellmora-save 5
//   coins=40
//   best0=7        the best score of mode 0 (the endless course), best1 of mode 1, best2 of mode 2
//   best1=12
//   best2=55
//   character=2
//   muted=1
//   unlocked=5     the characters bought with coins, one bit each
//   scored=1       the modes scored in once, one bit each
//   music=70       percent
//   effects=100    percent
//   vibrate=1      a death or a break vibrates, where the device can
//   calm=0         reduced motion: no shake, flash or confetti on screen
//   daily=20820    the daily course's day (from 1970-01-01, UTC; 0 none), and its best in each mode
//   daily0=12
//   daily1=0
//   daily2=31
//   gift10=20820   the day the +10 gift was last given (0 never), gift25 the +25
//   gift25=20819
//   name=ALICE     the board: the player's name (empty until chosen), the install's key, the board's
//   key=<32 hex>   address (empty: none) and the runs waiting to be sent, each a replay file in base64
//   server=http://board.example.org:8080
//   pending0=UE1SRVBMQVk...
//   pending1=
//   pending2=
//   checksum=<FNV-1a 64 of the lines above, 16 lowercase hex digits>
// Format 4 ends at gift25, format 3 at effects, formats 1 and 2 at muted; format 1 had one line "best=7" in place of the three, mode 0's best.

namespace Pellmora {

namespace {

constexpr std::string_view kMagic = "pellmora-save ";
constexpr std::string_view kChecksumKey = "checksum=";
constexpr int64_t kNoMost = std::numeric_limits<int64_t>::max();

// One entry line: its key, the value it sets, and the values a save may hold.
struct Entry {
  std::string_view key;
  std::variant<int64_t*, int*, uint32_t*, bool*, std::string*> value;
  const char* noun = nullptr;  // names the value in a message on its range; null: whatever parses is good
  int64_t least = 0;
  int64_t most = kNoMost;
  int line = 0;  // the line the file has it on; 0 until it is read
  // A text entry's rule: what is wrong with its text, or empty (empty text is always good: none).
  std::string (*textFault)(std::string_view) = nullptr;
};

// The entries of a file of one format, in the order they are written.
struct Entries {
  std::array<Entry, 32> list{};
  std::size_t count = 0;
  Entry* begin() { return list.data(); }
  Entry* end() { return list.data() + count; }
};

std::string ServerTextFault(std::string_view text) {
  std::string why;
  return ParseServerAddress(text, why) ? std::string() : "the board's address is " + why;
}

std::string PendingRunFault(std::string_view text) {
  if (text.size() > (SaveData::kMaxPendingRunBytes + 2) / 3 * 4) return "a run waiting to be sent is too long";
  return Base64Decode(text) ? std::string() : "a run waiting to be sent is not base64";
}

// Format 5's entries for the board, after format 4's.
template <class Add>
void AddBoardEntries(SaveData& d, Add&& add) {
  static_assert(SaveData::kPendingRuns == 3, "one pending entry per run kept");
  add(Entry{"name", &d.playerName, "the player's name", 0, kNoMost, 0, PlayerNameFault});
  add(Entry{"key", &d.installKey, "the install's key", 0, kNoMost, 0, InstallKeyFault});
  add(Entry{"server", &d.server, "the board's address", 0, kNoMost, 0, ServerTextFault});
  add(Entry{"pending0", &d.pendingRuns[0], "a run waiting to be sent", 0, kNoMost, 0, PendingRunFault});
  add(Entry{"pending1", &d.pendingRuns[1], "a run waiting to be sent", 0, kNoMost, 0, PendingRunFault});
  add(Entry{"pending2", &d.pendingRuns[2], "a run waiting to be sent", 0, kNoMost, 0, PendingRunFault});
}

// The entries of format `version`, pointing into `d`. Encoding, decoding and the range check all read
// this one list.
Entries EntriesOf(SaveData& d, int version) {
  static_assert(ScoreKeeper::kModes == 3, "one best entry per mode");
  Entries e;
  auto add = [&e](const Entry& entry) { e.list[e.count++] = entry; };
  add({"coins", &d.coins, "the number of coins"});
  if (version == 1) {
    add({"best", &d.bestScores[0], "the best score"});  // one best for all modes: the endless course's
  } else {
    add({"best0", &d.bestScores[0], "the best score of mode 0"});
    add({"best1", &d.bestScores[1], "the best score of mode 1"});
    add({"best2", &d.bestScores[2], "the best score of mode 2"});
  }
  add({"character", &d.characterIndex, "the character index", 1});
  add({"muted", &d.muted});
  if (version >= 3) {
    add({"unlocked", &d.unlocked});
    add({"scored", &d.scoredModes});
    add({"music", &d.musicVolume, "the music volume", 0, 100});
    add({"effects", &d.effectsVolume, "the effects volume", 0, 100});
  }
  if (version >= 4) {
    add({"vibrate", &d.vibrate});
    add({"calm", &d.reducedMotion});
    add({"daily", &d.dailyDay, "the daily course's day"});
    add({"daily0", &d.dailyBest[0], "the daily best of mode 0"});
    add({"daily1", &d.dailyBest[1], "the daily best of mode 1"});
    add({"daily2", &d.dailyBest[2], "the daily best of mode 2"});
    add({"gift10", &d.giftDays[0], "the day of the +10 gift"});
    add({"gift25", &d.giftDays[1], "the day of the +25 gift"});
  }
  if (version >= 5) AddBoardEntries(d, add);
  return e;
}

int64_t ValueOf(const Entry& e) {
  return std::visit(
      [](auto* v) -> int64_t {
        if constexpr (std::is_same_v<decltype(v), std::string*>)
          return 0;
        else
          return static_cast<int64_t>(*v);
      },
      e.value);
}

std::string TextOf(const Entry& e) {
  if (const auto* text = std::get_if<std::string*>(&e.value)) return **text;
  return std::to_string(ValueOf(e));
}

// A whole decimal number and nothing else (no sign other than '-', no spaces).
template <typename T>
bool ParseWhole(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// Sets the entry's value from its text: 0 or 1 for a flag, else a whole number its type holds.
bool Parse(const Entry& e, std::string_view text) {
  return std::visit(
      [text](auto* v) {
        if constexpr (std::is_same_v<decltype(v), bool*>) {
          if (text != "0" && text != "1") return false;
          *v = text == "1";
          return true;
        } else if constexpr (std::is_same_v<decltype(v), std::string*>) {
          *v = std::string(text);
          return true;
        } else {
          return ParseWhole(text, *v);
        }
      },
      e.value);
}

// "the music volume is not 0 to 100 (101)", or empty when a save may hold the entry's value. (Appended
// piece by piece: g++ 12 warns falsely (-Wrestrict) on "literal" + std::string.)
std::string OutOfRange(const Entry& e) {
  if (const auto* text = std::get_if<std::string*>(&e.value)) {
    if ((*text)->empty() || !e.textFault) return {};
    std::string fault = e.textFault(**text);
    return fault.empty() ? fault : std::string(e.noun).append(" is not one a save holds: ").append(fault);
  }
  const int64_t v = ValueOf(e);
  if (!e.noun || (v >= e.least && v <= e.most)) return {};
  std::string text = e.noun;
  if (e.most != kNoMost)
    text.append(" is not ").append(std::to_string(e.least)).append(" to ").append(std::to_string(e.most));
  else if (e.least == 0)
    text.append(" is negative");
  else
    text.append(" is below ").append(std::to_string(e.least));
  return text.append(" (").append(std::to_string(v)).append(")");
}

std::string Hex16(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

// A name from the file goes into a message only when it is short and plain.
std::string Quoted(std::string_view name) {
  if (name.size() > 32) return "(a long name)";
  for (char c : name) {
    if (c < 0x21 || c > 0x7e) return "(an unprintable name)";
  }
  std::string quoted;
  quoted.reserve(name.size() + 2);
  quoted += '"';
  quoted += name;
  quoted += '"';
  return quoted;
}

ReadError OnLine(int line, std::string what) {
  return ReadError::Because(std::move(what)).At("line " + std::to_string(line));
}

// One entry line (number `line`) into its entry of `entries`.
ReadError ReadEntry(Entries& entries, std::string_view text, int line) {
  std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return OnLine(line, "not key=value");
  std::string_view key = text.substr(0, equals);
  std::string_view value = text.substr(equals + 1);
  Entry* entry = std::find_if(entries.begin(), entries.end(), [key](const Entry& e) { return e.key == key; });
  if (entry == entries.end()) return OnLine(line, "unknown entry " + Quoted(key));
  if (entry->line)
    return OnLine(line, "entry " + Quoted(key) + " appears twice (first on line " + std::to_string(entry->line) + ")");
  entry->line = line;
  if (!Parse(*entry, value)) {
    const bool flag = std::holds_alternative<bool*>(entry->value);
    return OnLine(line, "entry " + Quoted(key) + " has a value that is not " +
                            (flag ? "0 or 1" : "a whole number in range"));
  }
  if (std::string what = OutOfRange(*entry); !what.empty()) return OnLine(line, what);
  return {};
}

// A save's text, read in the order that says most about a bad one: the first line (is it a save, of a
// format this build reads?), the checksum on the last (is it whole?), then the entries between. Each
// step refuses with what is wrong and, where it is one line, the line.
class SaveParser {
 public:
  explicit SaveParser(std::string_view t) : text(t) {}

  ReadError FirstLine() {
    if (text.empty()) return ReadError::Because("empty file");
    headerEnd = text.find('\n');
    std::string_view header = text.substr(0, headerEnd);
    bool cutInMagic = headerEnd == std::string_view::npos && kMagic.substr(0, text.size()) == text;
    if (header.substr(0, kMagic.size()) != kMagic && !cutInMagic)
      return ReadError::Because("not a save file (the first line is not \"pellmora-save <version>\")");
    if (headerEnd == std::string_view::npos) return ReadError::Because("truncated (no complete first line)");
    if (!ParseWhole(header.substr(kMagic.size()), version))
      return OnLine(1, "unreadable format version (not a whole number after \"pellmora-save \")");
    // Checked before the checksum: a newer build may sign its files differently.
    if (version > SaveStore::kFormatVersion)
      return OnLine(1, "written by a newer version of the game (format " + std::to_string(version) +
                           ", this build reads up to " + std::to_string(SaveStore::kFormatVersion) + ")");
    if (version < 1) return OnLine(1, "unknown format version " + std::to_string(version));
    return {};
  }

  ReadError LastLine() {
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (text.back() != '\n') return OnLine(lines + 1, "truncated (the last line is incomplete)");
    lastLine = text.rfind('\n', text.size() - 2) + 1;
    std::string_view checksumLine = text.substr(lastLine, text.size() - 1 - lastLine);
    if (lastLine <= headerEnd || !checksumLine.starts_with(kChecksumKey))
      return ReadError::Because("truncated (no checksum line at the end)");
    std::string_view stored = checksumLine.substr(kChecksumKey.size());
    bool plainHex = stored.size() == 16;
    for (char c : stored) plainHex = plainHex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    if (!plainHex) return OnLine(lines, "malformed checksum (want 16 lowercase hex digits)");
    std::string computed = Hex16(Fnv1a64(text.substr(0, lastLine)));
    // The whole file's fault, not the last line's: any byte above it may be the damaged one.
    if (stored != computed)
      return ReadError::Because("bad checksum (stored " + std::string(stored) + ", computed " + computed + ")");
    return {};
  }

  // Each entry of the file's format exactly once, each value one a save may hold.
  ReadError EntryLines() {
    Entries entries = EntriesOf(data, version);
    std::string_view body = text.substr(headerEnd + 1, lastLine - headerEnd - 1);
    for (int line = 2; !body.empty(); ++line) {
      std::size_t end = body.find('\n');  // every entry line ends in '\n': the body ends with one
      if (ReadError e = ReadEntry(entries, body.substr(0, end), line)) return e;
      body.remove_prefix(end + 1);
    }
    for (const Entry& e : entries)
      if (!e.line) return ReadError::Because("missing entry " + Quoted(e.key));
    if (version < 3 && data.characterIndex >= 1 && data.characterIndex <= 32) {
      // Every character was free before format 3: the one the player had chosen stays theirs.
      data.unlocked |= 1u << (data.characterIndex - 1);
    }
    data.unlocked |= 1u;  // the first character is always there
    return {};
  }

  SaveData data;

 private:
  std::string_view text;
  int version = 0;
  std::size_t headerEnd = 0;  // the first line's '\n'
  std::size_t lastLine = 0;   // where the checksum line begins
};

}  // namespace

std::string EncodeSave(const SaveData& data) {
  SaveData values = data;
  std::string text(kMagic);
  text.append(std::to_string(SaveStore::kFormatVersion)).append("\n");
  for (const Entry& e : EntriesOf(values, SaveStore::kFormatVersion))
    text.append(e.key).append("=").append(TextOf(e)).append("\n");
  const std::string checksum = Hex16(Fnv1a64(text));  // of every line above its own
  text.append(kChecksumKey).append(checksum).append("\n");
  return text;
}

ReadError DecodeSave(std::string_view text, SaveData& out) {
  SaveParser parser(text);
  ReadError error = parser.FirstLine();
  if (!error) error = parser.LastLine();
  if (!error) error = parser.EntryLines();
  if (!error) out = parser.data;
  return error;
}

ReadError SaveRangeError(const SaveData& data) {
  SaveData values = data;
  for (const Entry& e : EntriesOf(values, SaveStore::kFormatVersion))
    if (std::string what = OutOfRange(e); !what.empty()) return ReadError::Because(std::move(what));
  return {};
}

}  // namespace Pellmora

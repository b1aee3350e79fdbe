#pragma once
// The one error of every reader (the scene file, the save, a replay, the command line), and of the writers
// that report the same way (a replay file, a PNG): what is wrong, and where it sits: the file or the flag
// (`source`) and the place inside it (`path`: a JSON path, an entry, a part of a replay). Empty when there
// is no error, so a read returns one and the caller tests it.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace Pellmora {

// `text` with control bytes and bytes that are not UTF-8 as \xNN; valid UTF-8 is kept.
std::string Printable(std::string_view text);

// A string of the input as a message quotes it: "text", or past kQuotedBytes its start and its length,
// "aaaa…" (1048576 bytes), so a name a megabyte long still gives a message of one short line.
inline constexpr std::size_t kQuotedBytes = 48;
std::string Quoted(std::string_view text, char quote = '"');

class ReadError {
 public:
  ReadError() = default;
  static ReadError Because(std::string what) {
    ReadError e;
    e.what = std::move(what);
    return e;
  }
  explicit operator bool() const { return !what.empty(); }

  // Prefix a step of the path: the key or the index under which the faulty value sits; a key too long
  // to show whole is quoted cut. (Appended piece by piece into a new string: g++ 12 at -O3 warns falsely
  // (-Wrestrict) on "literal" + std::string.)
  ReadError& At(std::string_view key) {
    if (*this) Prefix(".", key.size() > kQuotedBytes ? Quoted(key) : std::string(key), "");
    return *this;
  }
  ReadError& AtIndex(std::size_t i) {
    if (*this) Prefix("[", std::to_string(i), "]");
    return *this;
  }
  // The file (or flag) the fault is in; the first one set wins, as the innermost reader knows best.
  ReadError& In(std::string_view where) {
    if (*this && source.empty()) source = where;
    return *this;
  }
  // "templates.Stone.size" (without the leading dot).
  std::string Path() const { return !path.empty() && path[0] == '.' ? path.substr(1) : path; }
  // "<source>: <path>: <what>", leaving out the parts that are empty, with every byte that is not
  // printable text shown escaped: a message may quote a binary file.
  std::string Message() const {
    std::string text;
    if (!source.empty()) text += source + ": ";
    if (std::string p = Path(); !p.empty()) text += p + ": ";
    return Printable(text + what);
  }

  void Prefix(std::string_view open, std::string_view step, std::string_view close) {
    std::string longer;
    longer.reserve(open.size() + step.size() + close.size() + path.size());
    longer.append(open).append(step).append(close).append(path);
    path = std::move(longer);
  }

  std::string source;  // "scene.json", "replay file run.replay", "--mode"; empty when the caller names it
  std::string path;    // ".a.b[2]"; empty when the value itself is at fault
  std::string what;    // empty when there is no error
};

}  // namespace Pellmora

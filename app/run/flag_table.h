#pragma once
// The command line as data: one row per flag, with its argument, its help, what it sets and the flags
// it cannot go with. Parsing, --help and the clash checks are all made from the rows, so a new flag is
// one row (app/main/command_line.cpp for the run's own, app/tools/tool_flags.cpp for the tools',
// app/window/window_flags.h for the window's).
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/files/read_error.h"

namespace Pellmora {

struct Options;

// A flag this one cannot go with, and why, in a few words for the message:
// "--replay and --seed cannot go together: a replay carries its own seed, mode and inputs".
struct FlagClash {
  std::string_view flag;
  std::string_view why;
};

struct FlagRow {
  std::string_view name;      // "--mode"
  std::string_view argument;  // "N", "FILE"; empty for a switch
  std::string_view help;      // the first line of its help; "\n" starts a line under it
  // Sets what the flag sets from its value ("" for a switch); an error says what is wrong with the value
  // (its source is filled with the flag's name).
  ReadError (*set)(std::string_view value, Options& options);
  std::span<const FlagClash> excludes = {};
  // Why the flag means nothing without --headless ("the window writes no event trace"); empty for a flag
  // that the window takes too. Given to the window, it is refused rather than passed over.
  std::string_view headlessOnly = {};
};

// strtof rather than from_chars, which the browser build's libc++ lacks for floats; the text from_chars
// would refuse (leading blanks or '+', hexadecimal) is refused first, so both builds take the same flags.
inline bool ParseFlagFloat(std::string_view text, float& out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+') return false;
  if (text.find_first_of("xX") != std::string_view::npos) return false;
  std::string copy(text);
  char* parsedEnd = nullptr;
  errno = 0;
  float value = std::strtof(copy.c_str(), &parsedEnd);
  if (errno == ERANGE || parsedEnd != copy.c_str() + copy.size()) return false;
  out = value;
  return true;
}

// A flag's value as a number: the whole text and nothing else.
template <class T>
bool ParseFlagNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  if constexpr (std::is_same_v<T, float>) {
    return ParseFlagFloat(text, out);
  } else {
    if constexpr (std::is_unsigned_v<T>)
      if (text[0] == '-') return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && p == end;
  }
}

// Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::string.
inline std::string QuotedFlagValue(std::string_view s) {
  std::string quoted;
  quoted.reserve(s.size() + 2);
  quoted.append(1, '"').append(s).append(1, '"');
  return quoted;
}

}  // namespace Pellmora

#pragma once
// Names for the cases of a parameterised test, so a listing says what a case is ("mode1_at_6") rather
// than showing its bytes. A test name holds only letters, digits and '_'.
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/math.h"

namespace Pellmora::Testing {

// Text as a name part: letters and digits kept, anything else becomes '_'.
inline std::string NamePart(std::string_view text) {
  std::string out;
  for (char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    out += plain ? c : '_';
  }
  return out;
}
inline std::string NamePart(const char* text) { return NamePart(std::string_view(text)); }
inline std::string NamePart(const std::string& text) { return NamePart(std::string_view(text)); }

// A number as a name part, in its shortest form: 0.5f -> "0_5", -3 -> "minus3".
template <typename T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, int> = 0>
std::string NamePart(T value) {
  char digits[32];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  std::string text(digits, error == std::errc() ? end : digits);
  if (!text.empty() && text[0] == '-') text.replace(0, 1, "minus");
  return NamePart(std::string_view(text));
}

inline std::string NamePart(bool value) { return value ? "yes" : "no"; }

inline std::string NamePart(const Vector3& v) {
  return NamePart(v.x) + "_" + NamePart(v.y) + "_" + NamePart(v.z);
}

// The parts joined by '_'.
template <typename... Parts>
std::string CaseName(const Parts&... parts) {
  std::string name;
  ((name += name.empty() ? "" : "_", name += NamePart(parts)), ...);
  return name;
}

}  // namespace Pellmora::Testing

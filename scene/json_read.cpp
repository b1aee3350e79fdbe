/*
 * Reads the basic scene values out of JSON and words the errors for those that don't fit. Each
 * FromJson here checks the JSON kind before it converts, and sets its output only once the whole
 * value has passed, so a failed read leaves the caller's value as it was. Floats are read through
 * the double overload, and vectors and colour arrays through the float one, so the finite and
 * range checks reach them too.
 */
#include "scene/json_read.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace Pellmora {

namespace {

// Whole numbers exactly ("2147483647", not "2.14748e+09"), others short. (The size is checked first:
// casting a double beyond long long is undefined.)
std::string NumberText(double v) {
  char text[40];
  // 3 gives "3"; 0.5 changes when cast to a whole number and 2e15 fails the size test, so both
  // take the %g branch, the latter as "2e+15".
  if (std::abs(v) < 1e15 && v == static_cast<double>(static_cast<long long>(v)))
    std::snprintf(text, sizeof text, "%.0f", v);
  else
    std::snprintf(text, sizeof text, "%g", v);
  return text;
}

}  // namespace

// Returns an error whatever `v` is, so it is meant for a value already found outside its bounds.
ReadError OutOfBounds(double v, const Bounds& b) {
  const std::string is = ", is " + NumberText(v);
  if (b.highOpen) return ReadError::Because("must lie strictly between " + NumberText(b.lo) + " and " + NumberText(b.hi) + is);
  // With an open low end, `v` equal to `lo` counts as below. The negated comparisons make a NaN
  // count as below too.
  const bool below = b.low == Bounds::Low::Open ? !(v > b.lo) : !(v >= b.lo);
  if (b.belowText && below) return ReadError::Because(b.belowText + is);
  if (b.belowText) return ReadError::Because("must not be above " + NumberText(b.hi) + is);
  return ReadError::Because("must lie in " + NumberText(b.lo) + " .. " + NumberText(b.hi) + is);
}

std::string KindOf(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array of " + std::to_string(j.size());
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number with a fraction";
    default:
      return "something else";
  }
}

ReadError FromJson(const Json& j, double& out) {
  if (!j.is_number()) return ReadError::Because("expected a number, found " + KindOf(j));
  double v = j.get<double>();
  // A Json value built in code can hold an infinity or NaN, though JSON text has no way to write
  // one.
  if (!std::isfinite(v)) return ReadError::Because("expected a finite number");
  out = v;
  return {};
}

ReadError FromJson(const Json& j, float& out) {
  double v = 0;
  if (ReadError e = FromJson(j, v)) return e;
  constexpr double kMost = std::numeric_limits<float>::max();
  // Compared as doubles before the cast, because converting a double beyond float's range is
  // undefined.
  if (v > kMost) return ReadError::Because("too large for a float (at most " + NumberText(kMost) + "), is " + NumberText(v));
  if (v < -kMost)
    return ReadError::Because("too small for a float (at least " + NumberText(-kMost) + "), is " + NumberText(v));
  out = static_cast<float>(v);
  return {};
}

ReadError FromJson(const Json& j, int& out) {
  constexpr long long kLeast = std::numeric_limits<int>::min(), kMost = std::numeric_limits<int>::max();
  const auto tooLarge = [&](const std::string& is) {
    return ReadError::Because("too large for an int (at most " + std::to_string(kMost) + "), is " + is);
  };
  const auto tooSmall = [&](const std::string& is) {
    return ReadError::Because("too small for an int (at least " + std::to_string(kLeast) + "), is " + is);
  };
  // A whole number past 64 bits comes from the parser as a double: it is too large, not a fraction.
  if (j.is_number_float()) {
    // 1e10 is reported as too large here, while 2.0 and 2.5 pass both tests and are then refused
    // as not being integers.
    double v = j.get<double>();
    if (v > static_cast<double>(kMost)) return tooLarge(NumberText(v));
    if (v < static_cast<double>(kLeast)) return tooSmall(NumberText(v));
  }
  if (!j.is_number_integer()) return ReadError::Because("expected an integer, found " + KindOf(j));
  // is_number_integer() holds for signed and unsigned storage alike. The unsigned kind is compared
  // as unsigned, since a value above the long long maximum would turn negative if read as one.
  if (j.is_number_unsigned()) {
    auto v = j.get<unsigned long long>();
    if (v > static_cast<unsigned long long>(kMost)) return tooLarge(std::to_string(v));
    out = static_cast<int>(v);
    return {};
  }
  auto v = j.get<long long>();
  // Both ends are tested because a Json built from a signed C++ integer can hold a positive value
  // in signed storage.
  if (v < kLeast) return tooSmall(std::to_string(v));
  if (v > kMost) return tooLarge(std::to_string(v));
  out = static_cast<int>(v);
  return {};
}

ReadError FromJson(const Json& j, bool& out) {
  if (!j.is_boolean()) return ReadError::Because("expected true or false, found " + KindOf(j));
  out = j.get<bool>();
  return {};
}

ReadError FromJson(const Json& j, std::string& out) {
  if (!j.is_string()) return ReadError::Because("expected a string, found " + KindOf(j));
  out = j.get<std::string>();
  return {};
}

namespace {

// Reads an array of exactly n numbers into `into`.
ReadError ReadNumbers(const Json& j, std::size_t n, float* into, const char* shape) {
  if (!j.is_array() || j.size() != n)
    return ReadError::Because(std::string("expected ") + shape + ", found " + KindOf(j));
  // A failure midway leaves `into` partly filled, so callers pass a local array and copy it out
  // only on success.
  for (std::size_t i = 0; i < n; ++i)
    if (ReadError e = FromJson(j[i], into[i])) return e.AtIndex(i);
  return {};
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

ReadError FromJson(const Json& j, Vector2& out) {
  float v[2];
  if (ReadError e = ReadNumbers(j, 2, v, "[x, y]")) return e;
  out = {v[0], v[1]};
  return {};
}

ReadError FromJson(const Json& j, Vector3& out) {
  float v[3];
  if (ReadError e = ReadNumbers(j, 3, v, "[x, y, z]")) return e;
  out = {v[0], v[1], v[2]};
  return {};
}

ReadError FromJson(const Json& j, Color& out) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    const auto bad = ReadError::Because("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " + Quoted(s));
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return bad;
    // Alpha starts at 1 and keeps that value when the text has only six digits.
    float c[4] = {1, 1, 1, 1};
    // `i` steps over digit pairs and `k` over channels. A length of 7 or 9 leaves whole pairs
    // after the '#', so i + 1 stays inside the string. "#ff8000" gives 255, 128 and 0, hence 1,
    // about 0.502 and 0.
    for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return bad;
      c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return {};
  }
  float c[4];
  if (ReadError e = ReadNumbers(j, 4, c, "a colour [r, g, b, a] or \"#rrggbb\"")) return e;
  // Only the array form needs this test: two hex digits make at most 255, which divides to 1.
  for (std::size_t i = 0; i < 4; ++i)
    if (c[i] < 0 || c[i] > 1) return ReadError::Because("a colour channel lies in 0..1").AtIndex(i);
  out = {c[0], c[1], c[2], c[3]};
  return {};
}

}  // namespace Pellmora

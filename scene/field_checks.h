#pragma once
// Small checks for registered behaviours' fields, for use in BehaviourRegistry's Check():
//   .Check([](const PlayerController& p) { return First(Positive(p.speedVer, "speedVer"), ...); });
#include <cstdio>
#include <string>

#include "scene/json_read.h"

namespace Pellmora {

// "0.5", "20", "1e+06": short enough for a message.
inline std::string ShortNumber(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

inline ReadError Positive(float v, const char* field) {
  return v > 0 ? ReadError{} : ReadError::Because("must be positive, is " + ShortNumber(v)).At(field);
}

inline ReadError NotNegative(float v, const char* field) {
  return v >= 0 ? ReadError{} : ReadError::Because("must not be negative, is " + ShortNumber(v)).At(field);
}

inline ReadError InRange(float v, float lo, float hi, const char* field) {
  if (v >= lo && v <= hi) return {};
  return ReadError::Because("must lie in " + ShortNumber(lo) + " .. " + ShortNumber(hi) + ", is " + ShortNumber(v))
      .At(field);
}

// The first of several checks that failed, or none.
template <class... E>
ReadError First(ReadError first, E... rest) {
  if (first) return first;
  if constexpr (sizeof...(rest) > 0)
    return First(std::move(rest)...);
  else
    return {};
}

}  // namespace Pellmora

#pragma once
// Small checks for registered behaviours' fields, for use in BehaviourRegistry's Check():
//   .Check([](const PlayerController& p) { return First(Positive(p.speedVer, "speedVer"), ...); });
#include <string>

#include "scene/json_read.h"

namespace Pellmora {

inline ReadError Positive(float v, const char* field) {
  return v > 0 ? ReadError{} : ReadError::Because("must be positive, is " + std::to_string(v)).At(field);
}

inline ReadError NotNegative(float v, const char* field) {
  return v >= 0 ? ReadError{} : ReadError::Because("must not be negative, is " + std::to_string(v)).At(field);
}

inline ReadError InRange(float v, float lo, float hi, const char* field) {
  if (v >= lo && v <= hi) return {};
  return ReadError::Because("must lie in " + std::to_string(lo) + " .. " + std::to_string(hi) + ", is " +
                            std::to_string(v))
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

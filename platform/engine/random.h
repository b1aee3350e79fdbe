#pragma once
// The game's one shared generator. It has its own algorithm (PCG32) and its own conversions, because the
// std:: distributions differ between standard libraries and runs must replay alike everywhere.
#include <cstdint>

#include "platform/engine/math.h"

namespace Pellmora {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  uint32_t NextU32();
  int Range(int a, int b);          // uniform over a .. b - 1; a when b <= a
  float Range(float a, float b);    // uniform over [a, b], both ends included
  float Value();                    // uniform over [0, 1], both ends included
  Vector3 InsideUnitSphere();       // uniform inside the unit sphere

  uint64_t State() const { return state; }

 private:
  uint64_t state = 0;
  uint64_t increment = 0;
};

}  // namespace Pellmora

/*
 * Produces a repeatable random sequence. Every conversion draws through NextU32, so adding or
 * dropping one call shifts all later results.
 */
#include "platform/engine/random.h"

#include <algorithm>

namespace Pellmora {

void Random::Seed(uint64_t seed) {
  state = 0;
  // An odd increment gives the state its full period of 2^64.
  increment = (seed << 1u) | 1u;
  NextU32();
  state += 0x853c49e6748fea9bULL ^ seed;
  NextU32();
}

uint32_t Random::NextU32() {
  uint64_t old = state;
  state = old * 6364136223846793005ULL + increment;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask turns a shift by 32, undefined in C++, into 0 when rot is 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int a, int b) {
  // An empty range consumes no draw.
  if (b <= a) return a;
  auto span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // A draw of 0x80000000 with span 10 gives a + 5.
  return static_cast<int>(a + static_cast<int64_t>((static_cast<uint64_t>(NextU32()) * span) >> 32));
}

float Random::Value() {
  // 24 bits give floats that are exact, and both 0 and 1 can come out.
  return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float a, float b) {
  float v = Value();
  if (v >= 1.0f) return b;
  float r = a + (b - a) * v;
  return std::clamp(r, std::min(a, b), std::max(a, b));
}

Vector3 Random::InsideUnitSphere() {
  // Each rejected point costs three more draws.
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace Pellmora

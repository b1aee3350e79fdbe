// Prints one hash of the bits of SineCosineOfDegrees over many turns in small steps. The browser build's
// check runs it in both builds and compares: the C libraries' own sinf and cosf differ there.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/engine/math.h"

int main() {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  auto mix = [&hash](float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    hash = (hash ^ bits) * 1099511628211ull;
  };
  for (int i = -3600000; i <= 3600000; ++i) {
    Pellmora::SineCosine sc = Pellmora::SineCosineOfDegrees(static_cast<float>(i) * 0.001f);
    mix(sc.sine);
    mix(sc.cosine);
  }
  std::printf("%016llx\n", static_cast<unsigned long long>(hash));
  return 0;
}

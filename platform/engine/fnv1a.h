#pragma once
// FNV-1a 64 over bytes: the save file's checksum, the replay format's checksum, the scene checksum and
// the state hash all use this one.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Pellmora {

inline constexpr uint64_t kFnv1a64Basis = 14695981039346656037ull;

// `hash` carries on from an earlier call, so a hash can be made piece by piece.
inline uint64_t Fnv1a64(const void* data, std::size_t size, uint64_t hash = kFnv1a64Basis) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

inline uint64_t Fnv1a64(std::string_view text, uint64_t hash = kFnv1a64Basis) {
  return Fnv1a64(text.data(), text.size(), hash);
}

}  // namespace Pellmora

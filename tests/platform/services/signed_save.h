#pragma once
// A save file's body signed with its own FNV-1a 64, written out here once more, apart from the store's,
// so that a change to the store's copy cannot make files of earlier builds unreadable unnoticed.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

namespace Pellmora::Testing {

inline std::string Signed(const std::string& body) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : body) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016" PRIx64, hash);
  return body + "checksum=" + hex + "\n";
}

}  // namespace Pellmora::Testing

#include "platform/files/read_error.h"

#include <cstdio>

namespace Pellmora {

namespace {

// The length of the UTF-8 sequence that starts at `i`, or 0 when it is not one.
std::size_t Utf8Length(std::string_view t, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
  unsigned char c = byte(i);
  // Bytes 0x80 to 0xc1 cannot start a sequence and give 0. Those from 0xf5 up get 3 here and are
  // refused on the next line.
  std::size_t n = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
  if (n == 0 || c >= 0xf5 || i + n > t.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
  return n;
}

}  // namespace

std::string Quoted(std::string_view text, char quote) {
  std::string quoted(1, quote);
  if (text.size() <= kQuotedBytes) return quoted.append(text) + quote;
  // Cut before a UTF-8 sequence, not inside one, so the start shows as the text it is.
  std::size_t cut = kQuotedBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
  quoted.append(text.substr(0, cut)).append("\u2026") += quote;
  return quoted.append(" (").append(std::to_string(text.size())).append(" bytes)");
}

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += text[i++];
      continue;
    }
    if (std::size_t n = c >= 0x80 ? Utf8Length(text, i) : 0; n > 0) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    // Room for four characters, such as \x1b, and the terminating null.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
    out += escaped;
    ++i;
  }
  return out;
}

}  // namespace Pellmora

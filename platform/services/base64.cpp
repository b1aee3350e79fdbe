/*
 * Packs three bytes into a 24-bit group and cuts it into four 6-bit digits; decoding reverses
 * this, then encodes its result again and compares, so each byte string has exactly one accepted
 * text.
 */
#include "platform/services/base64.h"

#include <cstdint>

namespace Pellmora {

namespace {

constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int DigitValue(char c) {
  const std::size_t at = kDigits.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Through uint8_t, since a negative char would spread its sign over the upper bits. "M" alone
    // gives 0x4d0000, digits 19 and 16: "TQ==".
    uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 2]);
    text += kDigits[(group >> 18) & 63];
    text += kDigits[(group >> 12) & 63];
    text += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
  }
  return text;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Padding counts only in the last group; an '=' anywhere earlier reaches DigitValue and is
    // refused.
    const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
    if (pad == 1 && text[i + 2] == '=') return std::nullopt;  // "x=y=" is no padding
    uint32_t group = 0;
    for (int k = 0; k < 4; ++k) {
      const int v = k >= 4 - pad ? 0 : DigitValue(text[i + k]);
      if (v < 0) return std::nullopt;
      group = group << 6 | static_cast<uint32_t>(v);
    }
    // Padded places were shifted in as zeros, so the real bytes sit at the top of the group.
    // "TR==" also yields "M" here.
    bytes += static_cast<char>(group >> 16);
    if (pad < 2) bytes += static_cast<char>((group >> 8) & 255);
    if (pad < 1) bytes += static_cast<char>(group & 255);
  }
  // Only the text Base64Encode writes: the bits the padding leaves over are zero.
  if (Base64Encode(bytes) != text) return std::nullopt;
  return bytes;
}

}  // namespace Pellmora

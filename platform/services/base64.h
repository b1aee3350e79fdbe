#pragma once
// Bytes as text of A-Z, a-z, 0-9, '+' and '/' (padded with '='), for a binary file kept in a line of text
// (a run waiting to be sent, in the save file).
#include <optional>
#include <string>
#include <string_view>

namespace Pellmora {

std::string Base64Encode(std::string_view bytes);
// The bytes, or nothing for text that is not what Base64Encode writes.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace Pellmora

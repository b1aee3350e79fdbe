#pragma once
// A replay file's digest: SHA-256 of its bytes, as 64 hex digits. The board keeps it beside the replay so
// that the same bytes sent again, under any name, are known at once; a cryptographic hash, since a
// collision made on purpose would keep another player's run off the board.
#include <string>
#include <string_view>

namespace Pellmora {

std::string ReplayDigest(std::string_view bytes);

}  // namespace Pellmora

#pragma once
// The name a run is put on the board under: 3 to 12 characters of A-Z, 0-9, space, '-' and '_', so that
// every name shows in the game's own font and none can pass for markup on a page.
#include <string>
#include <string_view>

namespace Pellmora {

inline constexpr std::size_t kMinNameLength = 3;
inline constexpr std::size_t kMaxNameLength = 12;

// What is wrong with the name, or empty when it keeps the rule.
std::string PlayerNameFault(std::string_view name);

}  // namespace Pellmora

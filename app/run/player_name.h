#pragma once
// The name a run is put on the board under: 3 to 12 characters of A-Z, 0-9, space, '-' and '_', so that
// every name shows in the game's own font and none can pass for markup on a page. One rule for the game's
// name entry and the board's check.
#include <string>
#include <string_view>

namespace Pellmora {

inline constexpr std::size_t kMinNameLength = 3;
inline constexpr std::size_t kMaxNameLength = 12;

// What is wrong with the name, or empty when it keeps the rule.
std::string PlayerNameFault(std::string_view name);

// The key an install sends with its runs (a random number it keeps with its progress), so that its name
// stays its own: 32 lowercase hex digits. What is wrong with it, or empty.
inline constexpr std::size_t kInstallKeyLength = 32;
std::string InstallKeyFault(std::string_view key);

}  // namespace Pellmora

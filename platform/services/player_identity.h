#pragma once
// Who the player is on the board and which board: the name a run is put on the board under (3 to 12
// characters of A-Z, 0-9, space, '-' and '_', so that every name shows in the game's own font and none
// can pass for markup on a page), the install's key that keeps the name its own, and the board's
// address. One rule for the game's name entry, its save file and the board's check.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Pellmora {

inline constexpr std::size_t kMinNameLength = 3;
inline constexpr std::size_t kMaxNameLength = 12;

// What is wrong with the name, or empty when it keeps the rule.
std::string PlayerNameFault(std::string_view name);
// Whether the name entry takes this character into a name (A-Z, 0-9, space, '-', '_').
bool NameCharacter(char c);

// The key an install sends with its runs (a random number it keeps with its progress), so that its name
// stays its own: 32 lowercase hex digits. What is wrong with it, or empty.
inline constexpr std::size_t kInstallKeyLength = 32;
std::string InstallKeyFault(std::string_view key);

// A board's address as --server takes it: http://HOST[:PORT][/], HOST a name or an IPv4 address.
struct ServerAddress {
  std::string host;
  int port = 80;
  std::string Text() const;  // http://HOST:PORT
};
inline constexpr std::size_t kMaxServerText = 200;
// The address, or nothing with `why` saying what is wrong with the text.
std::optional<ServerAddress> ParseServerAddress(std::string_view text, std::string& why);

}  // namespace Pellmora

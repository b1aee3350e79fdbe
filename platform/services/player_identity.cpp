/*
 * Rules for the board's texts, each check returning its complaint, or an empty string when the
 * text is good. The save code runs them on files it reads as well as on values it is about to
 * write, so a stricter rule here makes existing saves fail to load. Empty text is refused here;
 * the save code accepts it before asking.
 */
#include "platform/services/player_identity.h"

#include <charconv>

namespace Pellmora {

bool NameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_';
}

std::string PlayerNameFault(std::string_view name) {
  if (name.size() < kMinNameLength || name.size() > kMaxNameLength)
    return "the name must be 3 to 12 characters long, not " + std::to_string(name.size());
  for (std::size_t i = 0; i < name.size(); ++i)
    if (!NameCharacter(name[i]))
      return "the name may hold A-Z, 0-9, space, '-' and '_' only (character " + std::to_string(i + 1) + " is not one)";
  // The length check above has ruled out an empty name, for which front() and back() would be
  // undefined.
  if (name.front() == ' ' || name.back() == ' ') return "the name may not begin or end with a space";
  return {};
}

std::string InstallKeyFault(std::string_view key) {
  bool hex = key.size() == kInstallKeyLength;
  for (char c : key) hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
  return hex ? std::string() : "the key must be 32 lowercase hex digits";
}

std::string ServerAddress::Text() const { return "http://" + host + ":" + std::to_string(port); }

std::optional<ServerAddress> ParseServerAddress(std::string_view text, std::string& why) {
  constexpr std::string_view kScheme = "http://";
  if (text.size() > kMaxServerText) {
    why = "longer than " + std::to_string(kMaxServerText) + " characters";
    return std::nullopt;
  }
  if (text.starts_with("https://")) {
    why = "not http:// (the game speaks plain HTTP: put TLS in a proxy beside the game's own machine, or use the page)";
    return std::nullopt;
  }
  if (!text.starts_with(kScheme)) {
    why = "not an address of the form http://HOST[:PORT]";
    return std::nullopt;
  }
  std::string_view rest = text.substr(kScheme.size());
  if (rest.ends_with('/')) rest.remove_suffix(1);
  const std::size_t colon = rest.find(':');
  // Without a colon the count is npos, so the host is all of the rest and the port stays 80.
  const std::string_view host = rest.substr(0, colon);
  ServerAddress address;
  if (host.empty()) {
    why = "no host after http://";
    return std::nullopt;
  }
  for (char c : host)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-')) {
      why = "the host may hold letters, digits, '.' and '-' only (no path, user or query)";
      return std::nullopt;
    }
  address.host = std::string(host);
  if (colon != std::string_view::npos) {
    const std::string_view port = rest.substr(colon + 1);
    int n = 0;
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), n);
    // from_chars stops at the first character that is no digit, so the end check is what refuses
    // "80a" and "80:90".
    if (port.empty() || error != std::errc() || end != port.data() + port.size() || n < 1 || n > 65535) {
      why = "the port is not a number from 1 to 65535";
      return std::nullopt;
    }
    address.port = n;
  }
  return address;
}

}  // namespace Pellmora

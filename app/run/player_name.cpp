/*
 * Checks a player's name and an install key, each answering with an error text, or an empty string
 * when the input passes.
 */
#include "app/run/player_name.h"

namespace Pellmora {

namespace {

bool Allowed(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_'; }

}  // namespace

std::string PlayerNameFault(std::string_view name) {
  if (name.size() < kMinNameLength || name.size() > kMaxNameLength)
    return "the name must be 3 to 12 characters long, not " + std::to_string(name.size());
  for (std::size_t i = 0; i < name.size(); ++i)
    if (!Allowed(name[i]))
      return "the name may hold A-Z, 0-9, space, '-' and '_' only (character " + std::to_string(i + 1) + " is not one)";
  // The length check above has already refused an empty name, so front() and back() have a
  // character to read.
  if (name.front() == ' ' || name.back() == ' ') return "the name may not begin or end with a space";
  return {};
}

std::string InstallKeyFault(std::string_view key) {
  bool hex = key.size() == kInstallKeyLength;
  // Once false, hex stays false, so a wrong length fails whatever the characters are.
  for (char c : key) hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
  return hex ? std::string() : "the key must be 32 lowercase hex digits";
}

}  // namespace Pellmora

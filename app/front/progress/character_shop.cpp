/*
 * Prices, picks and sells characters by an index that counts from 1. A purchase checks the roster
 * range, then ownership, then the wallet, and changes nothing until all three pass.
 */
#include "app/front/progress/character_shop.h"

#include <cstddef>

namespace Pellmora {

int CharacterPrice(const CharacterStore& characters, int index) {
  const auto& list = characters.Characters();
  if (index < 1 || static_cast<std::size_t>(index) > list.size()) return 0;
  return list[static_cast<std::size_t>(index - 1)].price;
}

void PickUnlockedCharacter(CharacterStore& characters, int index, const Progress::Extras& extras) {
  if (extras.Unlocked(index)) characters.Pick(index);
}

UnlockResult UnlockCharacter(Services& player, int index, Progress::Extras& extras) {
  const auto& list = player.characters.Characters();
  // The save keeps the unlocked characters as bits of a 32-bit field.
  if (index < 1 || index > 32 || static_cast<std::size_t>(index) > list.size()) return UnlockResult::Refused;
  if (extras.Unlocked(index)) return UnlockResult::AlreadyOwned;
  CoinWallet& wallet = player.wallet;
  const int price = CharacterPrice(player.characters, index);
  if (wallet.Total() < price) return UnlockResult::Refused;
  // Coins and the unlocked bit both change before the pick, because the save a pick makes has to
  // hold the two together. Character 4 sets 1u << 3, which is 8.
  wallet.SetTotal(wallet.Total() - price);
  extras.unlocked |= 1u << (index - 1);
  player.characters.Pick(index);  // saves, as every pick does
  return UnlockResult::Unlocked;
}

}  // namespace Pellmora

#include "app/front/progress/character_shop.h"

#include <cstddef>

#include "platform/services/character_store.h"
#include "platform/services/coin_wallet.h"

namespace Pellmora {

int CharacterPrice(int index) {
  const auto& list = CharacterStore::Instance().Characters();
  if (index < 1 || static_cast<std::size_t>(index) > list.size()) return 0;
  return list[static_cast<std::size_t>(index - 1)].price;
}

void PickUnlockedCharacter(int index, const Progress::Extras& extras) {
  if (extras.Unlocked(index)) CharacterStore::Instance().Pick(index);
}

UnlockResult UnlockCharacter(int index, Progress::Extras& extras) {
  const auto& list = CharacterStore::Instance().Characters();
  // The save keeps the unlocked characters as bits of a 32-bit field.
  if (index < 1 || index > 32 || static_cast<std::size_t>(index) > list.size()) return UnlockResult::Refused;
  if (extras.Unlocked(index)) return UnlockResult::AlreadyOwned;
  CoinWallet& wallet = CoinWallet::Instance();
  const int price = CharacterPrice(index);
  if (wallet.Total() < price) return UnlockResult::Refused;
  wallet.SetTotal(wallet.Total() - price);
  extras.unlocked |= 1u << (index - 1);
  CharacterStore::Instance().Pick(index);  // saves, as every pick does
  return UnlockResult::Unlocked;
}

}  // namespace Pellmora

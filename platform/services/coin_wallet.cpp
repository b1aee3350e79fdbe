#include "platform/services/coin_wallet.h"

#include <cstdint>

namespace Pellmora {

namespace {

// A total read from a save may sit at the top of the range: a sum stops there, and never goes below 0.
int64_t SaturatingAdd(int64_t total, int coins) {
  if (coins > 0 && total > INT64_MAX - coins) return INT64_MAX;
  if (coins < 0 && total < -static_cast<int64_t>(coins)) return 0;
  return total + coins;
}

}  // namespace

void CoinWallet::AddCoins(int coins) {
  total = SaturatingAdd(total, coins);
  added = SaturatingAdd(added, coins);
  CoinsAdded.Raise(coins);
}

}  // namespace Pellmora

/*
 * Adds coins to both counters before raising the event, so listeners read updated totals.
 */
#include "platform/services/coin_wallet.h"

#include "platform/services/services.h"

namespace Pellmora {

CoinWallet& CoinWallet::Instance() { return Services::Current().wallet; }

void CoinWallet::AddCoins(int coins) {
  total += coins;
  added += coins;
  CoinsAdded.Raise(coins);
}

}  // namespace Pellmora

#include "platform/services/coin_wallet.h"

namespace Pellmora {

CoinWallet& CoinWallet::Instance() {
  static CoinWallet wallet;
  return wallet;
}

void CoinWallet::AddCoins(int coins) {
  total += coins;
  added += coins;
  CoinsAdded.Raise(coins);
}

}  // namespace Pellmora

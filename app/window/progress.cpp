/*
 * Moves saved values between the store and the game's services. Load hands out coins and best
 * scores at once but holds the character index for ApplyCharacter.
 */
#include "app/window/progress.h"

#include "platform/services/character_store.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"

namespace Pellmora {

bool Progress::Load() {
  loaded = store.Load().data;
  CoinWallet::Instance().SetTotal(loaded.coins);
  for (int m = 0; m < ScoreKeeper::kModes; ++m)
    ScoreKeeper::Instance().SetBest(m, loaded.bestScores[static_cast<std::size_t>(m)]);
  return loaded.muted;
}

void Progress::ApplyCharacter() const { CharacterStore::Instance().Pick(loaded.characterIndex); }

// Builds the record from the services, not from `loaded`, so an earlier Load does not limit what
// is written. `saves` counts failed attempts too.
bool Progress::Save(bool muted) {
  SaveData d;
  d.coins = CoinWallet::Instance().Total();
  d.bestScores = ScoreKeeper::Instance().Bests();
  d.characterIndex = CharacterStore::Instance().CurrentIndex();
  d.muted = muted;
  ++saves;
  return store.Save(d);
}

}  // namespace Pellmora

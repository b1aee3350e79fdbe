#include "app/front/progress/progress.h"

#include <cstdio>
#include <system_error>

#include "platform/services/character_store.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"

namespace Pellmora {

Progress::Extras Progress::Load() {
  loaded = store.Load().data;
  CoinWallet::Instance().SetTotal(loaded.coins);
  for (int m = 0; m < ScoreKeeper::kModes; ++m)
    ScoreKeeper::Instance().SetBest(m, loaded.bestScores[static_cast<std::size_t>(m)]);
  Extras e;
  e.muted = loaded.muted;
  e.unlocked = loaded.unlocked | 1u;
  if (loaded.characterIndex >= 1 && loaded.characterIndex <= 32) e.unlocked |= 1u << (loaded.characterIndex - 1);
  e.scoredModes = loaded.scoredModes;
  e.musicVolume = loaded.musicVolume;
  e.effectsVolume = loaded.effectsVolume;
  e.vibrate = loaded.vibrate;
  e.reducedMotion = loaded.reducedMotion;
  e.dailyDay = loaded.dailyDay;
  e.dailyBest = loaded.dailyBest;
  e.giftDays = loaded.giftDays;
  return e;
}

void Progress::ApplyCharacter() const { CharacterStore::Instance().Pick(loaded.characterIndex); }

bool Progress::Save(const Extras& extras) {
  SaveData d;
  d.coins = CoinWallet::Instance().Total();
  d.bestScores = ScoreKeeper::Instance().Bests();
  d.characterIndex = CharacterStore::Instance().CurrentIndex();
  d.muted = extras.muted;
  d.unlocked = extras.unlocked;
  d.scoredModes = extras.scoredModes;
  d.musicVolume = extras.musicVolume;
  d.effectsVolume = extras.effectsVolume;
  d.vibrate = extras.vibrate;
  d.reducedMotion = extras.reducedMotion;
  d.dailyDay = extras.dailyDay;
  d.dailyBest = extras.dailyBest;
  d.giftDays = extras.giftDays;
  ++saves;
  return store.Save(d);
}

}  // namespace Pellmora

/*
 * Moves progress between the store and the running game. Load fills the wallet and best scores and
 * returns the rest as Extras; ApplyCharacter picks the character Load read, and Save gathers the
 * current values into a fresh SaveData. A field added to the save needs a line in both Load and
 * Save, or it reaches the store at its default.
 */
#include "app/front/progress/progress.h"

#include <cstdio>
#include <random>
#include <system_error>

namespace Pellmora {

namespace {

// The install's key: 128 random bits from the system's entropy, as 32 hex digits. It tells the board
// that runs under a name come from the install that took it, and says nothing of the player.
std::string FreshInstallKey() {
  std::random_device entropy;
  std::string key;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    // Zero padding gives each part exactly eight digits, and the ninth char holds the terminator.
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(entropy()));
    key += part;
  }
  return key;
}

}  // namespace

Progress::Extras Progress::Load() {
  loaded = store.Load().data;
  player.wallet.SetTotal(loaded.coins);
  for (int m = 0; m < ScoreKeeper::kModes; ++m)
    player.score.SetBest(m, loaded.bestScores[static_cast<std::size_t>(m)]);
  Extras e;
  e.muted = loaded.muted;
  e.unlocked = loaded.unlocked | 1u;
  // The range check keeps the shift within 32 bits; a saved index of 3 sets 1u << 2, which is 4.
  if (loaded.characterIndex >= 1 && loaded.characterIndex <= 32) e.unlocked |= 1u << (loaded.characterIndex - 1);
  e.scoredModes = loaded.scoredModes;
  e.musicVolume = loaded.musicVolume;
  e.effectsVolume = loaded.effectsVolume;
  e.vibrate = loaded.vibrate;
  e.reducedMotion = loaded.reducedMotion;
  e.dailyDay = loaded.dailyDay;
  e.dailyBest = loaded.dailyBest;
  e.giftDays = loaded.giftDays;
  e.board.playerName = loaded.playerName;
  // A fresh key lives only in Extras until the next Save writes it.
  e.board.installKey = loaded.installKey.empty() ? FreshInstallKey() : loaded.installKey;
  e.board.server = loaded.server;
  e.board.pendingRuns = loaded.pendingRuns;
  return e;
}

void Progress::ApplyCharacter() const { player.characters.Pick(loaded.characterIndex); }

bool Progress::Save(const Extras& extras) {
  SaveData d;
  d.coins = player.wallet.Total();
  d.bestScores = player.score.Bests();
  d.characterIndex = player.characters.CurrentIndex();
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
  d.playerName = extras.board.playerName;
  d.installKey = extras.board.installKey;
  d.server = extras.board.server;
  d.pendingRuns = extras.board.pendingRuns;
  // Counts attempts, so a write that fails is included.
  ++saves;
  return store.Save(d);
}

}  // namespace Pellmora

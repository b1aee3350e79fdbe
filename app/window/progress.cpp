#include "app/window/progress.h"

#include <SDL.h>

#include <cstdio>
#include <system_error>

#include "platform/services/character_store.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"

namespace Pellmora {

std::optional<std::filesystem::path> Progress::Folder(const std::string& dataDir) {
  if (!dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
      std::fprintf(stderr, "pellmora: cannot make the data folder %s (%s); progress is not kept\n", dataDir.c_str(),
                   ec.message().c_str());
      return std::nullopt;
    }
    return std::filesystem::path(dataDir);
  }
  char* path = SDL_GetPrefPath("", "Pellmora");
  if (!path) {
    std::fprintf(stderr, "pellmora: no data folder (%s); progress is not kept\n", SDL_GetError());
    return std::nullopt;
  }
  std::filesystem::path folder(path);
  SDL_free(path);
  return folder;
}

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
  ++saves;
  return store.Save(d);
}

}  // namespace Pellmora

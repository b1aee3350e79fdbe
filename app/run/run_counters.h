#pragma once
// The counts a run summary shows after the score. Add a row for a new count: its name in the summary,
// how to read it, and whether it belongs to the scene (it starts over at every reload, so the runner adds
// the scenes up) or to the program (the runner shows how much it grew during the run).
#include <cstdint>

#include "gameplay/flow/game_manager.h"
#include "platform/services/sound_player.h"

namespace Pellmora {

struct RunCounter {
  const char* name;
  int64_t (*read)();
  bool perScene;
};

inline constexpr RunCounter kRunCounters[] = {
    {"columns", [] { return GameManager::Instance() ? int64_t{GameManager::Instance()->columnsPlaced} : 0; }, true},
    {"waves", [] { return GameManager::Instance() ? int64_t{GameManager::Instance()->wavesPlaced} : 0; }, true},
    {"bosses", [] { return GameManager::Instance() ? int64_t{GameManager::Instance()->bossesPlaced} : 0; }, true},
    {"sheetsBroken", [] { return GameManager::Instance() ? int64_t{GameManager::Instance()->sheetsBroken} : 0; }, true},
    {"bossesKilled", [] { return GameManager::Instance() ? int64_t{GameManager::Instance()->bossesKilled} : 0; }, true},
    // The cube plays the coin sound once per diamond it collects, and every pickup of a power-up plays the
    // power-up sound once: coins above diamonds are the multiplier's.
    {"diamonds", [] { return int64_t{SoundPlayer::Instance().Plays(SoundId::Coin)}; }, false},
    {"powerUps", [] { return int64_t{SoundPlayer::Instance().Plays(SoundId::PowerUp)}; }, false},
};

inline constexpr std::size_t kRunCounterCount = sizeof(kRunCounters) / sizeof(kRunCounters[0]);

}  // namespace Pellmora

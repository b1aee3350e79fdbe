#pragma once
// The counts a run summary shows after the score. Add a row for a new count: its name in the summary,
// how to read it, and whether it belongs to the scene (it starts over at every reload, so the runner adds
// the scenes up) or to the run's services, which a window's player keeps over its runs (the runner shows
// how much it grew during the run).
#include <cstdint>

#include "gameplay/flow/game_manager.h"
#include "platform/services/services.h"

namespace Pellmora {

// A count of the scene's game controller (`scene`: read after every step, so it is a plain field) or
// one read from the run's services (`read`).
struct RunCounter {
  const char* name;
  int GameManager::*scene;
  int64_t (*read)(const Services& services);
  bool PerScene() const { return scene != nullptr; }
};

// How often the run's sound player has played a sound.
template <SoundId Id>
int64_t SoundCount(const Services& services) {
  return services.sound.Plays(Id);
}

inline constexpr RunCounter kRunCounters[] = {
    {"columns", &GameManager::columnsPlaced, nullptr},
    {"waves", &GameManager::wavesPlaced, nullptr},
    {"bosses", &GameManager::bossesPlaced, nullptr},
    {"sheetsBroken", &GameManager::sheetsBroken, nullptr},
    {"bossesKilled", &GameManager::bossesKilled, nullptr},
    // The cube plays the coin sound once per diamond it collects, and every pickup of a power-up plays the
    // power-up sound once: coins above diamonds are the multiplier's.
    {"diamonds", nullptr, SoundCount<SoundId::Coin>},
    {"powerUps", nullptr, SoundCount<SoundId::PowerUp>},
};

inline constexpr std::size_t kRunCounterCount = sizeof(kRunCounters) / sizeof(kRunCounters[0]);

}  // namespace Pellmora

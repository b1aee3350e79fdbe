#pragma once
// The counts a run summary shows after the score. Add a row for a new count: its name in the summary,
// how to read it, and whether it belongs to the scene (it starts over at every reload, so the runner adds
// the scenes up) or to the program (the runner shows how much it grew during the run).
#include <cstdint>

#include "gameplay/flow/game_manager.h"
#include "platform/services/services.h"

namespace Pellmora {

struct RunCounter {
  const char* name;
  int64_t (*read)(const Engine& world, const Services& services);
  bool perScene;
};

inline constexpr RunCounter kRunCounters[] = {
    {"columns", [](const Engine&, const Services&) { return GameManager::Instance() ? int64_t{GameManager::Instance()->columnsPlaced} : 0; }, true},
    {"waves", [](const Engine&, const Services&) { return GameManager::Instance() ? int64_t{GameManager::Instance()->wavesPlaced} : 0; }, true},
    {"bosses", [](const Engine&, const Services&) { return GameManager::Instance() ? int64_t{GameManager::Instance()->bossesPlaced} : 0; }, true},
    {"sheetsBroken", [](const Engine&, const Services&) { return GameManager::Instance() ? int64_t{GameManager::Instance()->sheetsBroken} : 0; }, true},
    {"bossesKilled", [](const Engine&, const Services&) { return GameManager::Instance() ? int64_t{GameManager::Instance()->bossesKilled} : 0; }, true},
    // The cube plays the coin sound once per diamond it collects, and every pickup of a power-up plays the
    // power-up sound once: coins above diamonds are the multiplier's.
    {"diamonds", [](const Engine&, const Services& services) { return int64_t{services.sound.Plays(SoundId::Coin)}; }, false},
    {"powerUps", [](const Engine&, const Services& services) { return int64_t{services.sound.Plays(SoundId::PowerUp)}; }, false},
};

inline constexpr std::size_t kRunCounterCount = sizeof(kRunCounters) / sizeof(kRunCounters[0]);

}  // namespace Pellmora

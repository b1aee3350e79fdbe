#pragma once
// The counts a run summary shows after the score. Add a row for a new count: its name in the summary,
// how to read it, and whether it belongs to the scene (it starts over at every reload, so the runner adds
// the scenes up) or to the run's services, which a window's player keeps over its runs (the runner shows
// how much it grew during the run).
#include <cstdint>

#include "gameplay/flow/game_manager.h"
#include "platform/services/services.h"

namespace Pellmora {

// A count read from the scene's game controller (null while there is none: the runner looks it up once
// a step, not once a count) or from the run's services.
struct RunCounter {
  const char* name;
  int64_t (*read)(const GameManager* scene, const Services& services);
  bool perScene;
};

// One of the scene's game controller's counts, or 0 while there is none.
template <int GameManager::*Count>
int64_t ControllerCount(const GameManager* gm, const Services& /*services*/) {
  return gm ? int64_t{gm->*Count} : 0;
}

// How often the run's sound player has played a sound.
template <SoundId Id>
int64_t SoundCount(const GameManager* /*scene*/, const Services& services) {
  return services.sound.Plays(Id);
}

inline constexpr RunCounter kRunCounters[] = {
    {"columns", ControllerCount<&GameManager::columnsPlaced>, true},
    {"waves", ControllerCount<&GameManager::wavesPlaced>, true},
    {"bosses", ControllerCount<&GameManager::bossesPlaced>, true},
    {"sheetsBroken", ControllerCount<&GameManager::sheetsBroken>, true},
    {"bossesKilled", ControllerCount<&GameManager::bossesKilled>, true},
    // The cube plays the coin sound once per diamond it collects, and every pickup of a power-up plays the
    // power-up sound once: coins above diamonds are the multiplier's.
    {"diamonds", SoundCount<SoundId::Coin>, false},
    {"powerUps", SoundCount<SoundId::PowerUp>, false},
};

inline constexpr std::size_t kRunCounterCount = sizeof(kRunCounters) / sizeof(kRunCounters[0]);

}  // namespace Pellmora

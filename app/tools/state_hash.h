#pragma once
// One number for the game's state, so that two runs can be compared frame by frame: a replay stores it
// every 60 frames and checks it when played again. Defined here and nowhere else.
//
// It covers the world position and the name of every active object (in the engine's object order), the
// score, the coins, the run's state and mode, the game controller's counters, the time scale and the
// shared generator's state. Coins count from `coinBase` (the wallet's total when the run began), so a run
// recorded in the window, where the wallet holds saved coins, hashes the same when replayed headless.
// It allocates nothing.
#include <cstddef>
#include <cstdint>

#include "platform/engine/fnv1a.h"

namespace Pellmora {

class Engine;

uint64_t StateHash(const Engine& engine, int64_t coinBase = 0);

}  // namespace Pellmora

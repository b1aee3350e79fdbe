#pragma once
// Points of the current run, and the best run of each game mode: the boss mode's points come far faster
// than the endless course's, so one best for all would only ever show the boss's.
#include <array>
#include <cstdint>

#include "platform/engine/event.h"

namespace Pellmora {

class ScoreKeeper {
 public:
  static constexpr int kModes = 3;  // game modes 0, 1 and 2, each with its own best

  void AddPoints(int points);
  void Reset() { current = 0; }
  int64_t Current() const { return current; }

  // The mode whose best the run's points go to; the menu sets it with the game mode. A mode outside
  // 0..2 keeps no best (Best() is then 0).
  void SetMode(int m) { mode = m; }
  int Mode() const { return mode; }
  int64_t Best() const { return Best(mode); }
  int64_t Best(int m) const { return InRange(m) ? best[static_cast<std::size_t>(m)] : 0; }
  void SetBest(int m, int64_t b) {
    if (InRange(m)) best[static_cast<std::size_t>(m)] = b;
  }
  const std::array<int64_t, kModes>& Bests() const { return best; }

  void ResetAll() {
    current = 0;
    best = {};
    mode = 0;
  }
  Event<int> PointsAdded;

 private:
  static bool InRange(int m) { return m >= 0 && m < kModes; }

  int64_t current = 0;
  std::array<int64_t, kModes> best{};
  int mode = 0;
};

}  // namespace Pellmora

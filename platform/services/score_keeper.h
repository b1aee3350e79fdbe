#pragma once
// Points of the current run and the best run.
#include <cstdint>

#include "platform/engine/event.h"

namespace Pellmora {

class ScoreKeeper {
 public:
  static ScoreKeeper& Instance();
  void AddPoints(int points);
  void Reset() { current = 0; }
  int64_t Current() const { return current; }
  int64_t Best() const { return best; }
  void SetBest(int64_t b) { best = b; }
  void ResetAll() {
    current = 0;
    best = 0;
  }
  Event<int> PointsAdded;

 private:
  int64_t current = 0;
  int64_t best = 0;
};

}  // namespace Pellmora

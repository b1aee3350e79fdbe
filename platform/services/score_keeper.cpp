#include "platform/services/score_keeper.h"

namespace Pellmora {

ScoreKeeper& ScoreKeeper::Instance() {
  static ScoreKeeper keeper;
  return keeper;
}

void ScoreKeeper::AddPoints(int points) {
  current += points;
  if (current > best) best = current;
  PointsAdded.Raise(points);
}

}  // namespace Pellmora

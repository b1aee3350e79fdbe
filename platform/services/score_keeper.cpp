#include "platform/services/score_keeper.h"

#include "platform/services/services.h"

namespace Pellmora {

ScoreKeeper& ScoreKeeper::Instance() { return Services::Current().score; }

void ScoreKeeper::AddPoints(int points) {
  current += points;
  if (current > best) best = current;
  PointsAdded.Raise(points);
}

}  // namespace Pellmora

/*
 * Adds points to the current run and, for a valid mode, lifts its best before PointsAdded
 * listeners are called.
 */
#include "platform/services/score_keeper.h"

#include "platform/services/services.h"

namespace Pellmora {

ScoreKeeper& ScoreKeeper::Instance() { return Services::Current().score; }

void ScoreKeeper::AddPoints(int points) {
  current += points;
  if (InRange(mode) && current > best[static_cast<std::size_t>(mode)]) best[static_cast<std::size_t>(mode)] = current;
  PointsAdded.Raise(points);
}

}  // namespace Pellmora

/*
 * Adds to the run's points and lifts the mode's best before PointsAdded tells its listeners.
 */
#include "platform/services/score_keeper.h"

namespace Pellmora {

void ScoreKeeper::AddPoints(int points) {
  current += points;
  if (InRange(mode) && current > best[static_cast<std::size_t>(mode)]) best[static_cast<std::size_t>(mode)] = current;
  PointsAdded.Raise(points);
}

}  // namespace Pellmora

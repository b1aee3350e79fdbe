/*
 * Clamps each interval of real time, counts out whole steps and books in lostSeconds whatever it
 * drops.
 */
#include "app/front/session/frame_pacer.h"

namespace Pellmora {

int FramePacer::Advance(double realSeconds) {
  if (!(realSeconds > 0)) realSeconds = 0;  // also catches NaN
  if (realSeconds > kMaxStall) {
    lostSeconds += realSeconds - kMaxStall;
    realSeconds = kMaxStall;
  }
  accumulator += realSeconds;
  int steps = 0;
  while (accumulator >= step && steps < kMaxSteps) {
    accumulator -= step;
    ++steps;
  }
  // From empty, a 0.25 s stall at step 1/30 holds 7.5 steps: five run, two are cut, half stays.
  if (accumulator >= step) {
    const double cut = step * static_cast<int>(accumulator / step);
    accumulator -= cut;
    lostSeconds += cut;
  }
  return steps;
}

}  // namespace Pellmora

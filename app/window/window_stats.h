#pragma once
// --stats: what the window measured of itself, printed when it closes.
#include <cstdint>

namespace Pellmora {

struct WindowStats {
  double openedAt = 0;  // steady-clock seconds when the window was made
  double firstFrameMs = -1;
  int64_t draws = 0, steps = 0;
  double drawSeconds = 0, stepSeconds = 0;
  int64_t batches = 0;  // renderer calls over all drawn frames

  // One drawn frame, from `t0` to `t1` (steady-clock seconds), that took `frameBatches` renderer calls.
  void NoteDraw(double t0, double t1, int64_t frameBatches) {
    drawSeconds += t1 - t0;
    batches += frameBatches;
    ++draws;
    if (firstFrameMs < 0) firstFrameMs = (t1 - openedAt) * 1000.0;
  }
  void NoteStep(double seconds) {
    stepSeconds += seconds;
    ++steps;
  }
  void Print(const char* rendererName) const;
};

// Steady-clock seconds.
double NowSeconds();

}  // namespace Pellmora

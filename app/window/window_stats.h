#pragma once
// --stats: what the window measured of itself, printed when it closes.
#include <cstdint>

#include "app/window/canvas.h"

namespace Pellmora {

struct WindowStats {
  double openedAt = 0;  // steady-clock seconds when the window was made
  double firstFrameMs = -1;
  int64_t draws = 0, steps = 0;
  double drawSeconds = 0, stepSeconds = 0;
  Canvas::Counts drawn;  // renderer calls, triangles and pixels over all drawn frames

  // One drawn frame, from `t0` to `t1` (steady-clock seconds), and what it drew.
  void NoteDraw(double t0, double t1, const Canvas::Counts& frame) {
    drawSeconds += t1 - t0;
    drawn.batches += frame.batches;
    drawn.opaqueTriangles += frame.opaqueTriangles;
    drawn.blendedTriangles += frame.blendedTriangles;
    drawn.pixels += frame.pixels;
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

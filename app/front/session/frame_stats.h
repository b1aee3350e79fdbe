#pragma once
// --stats: what the window measured of itself, printed when it closes.
#include <cstdint>

#include "app/front/draw/canvas.h"

namespace Pellmora {

struct FrameStats {
  double openedAt = 0;  // steady-clock seconds when the window was made
  double firstFrameMs = -1;
  int64_t draws = 0, steps = 0;
  double drawSeconds = 0, stepSeconds = 0;
  Canvas::Counts drawn;  // renderer calls, triangles and pixels over all drawn frames
  // For the benchmarks (bench/window_cpu.sh, bench/first_frame.sh):
  int64_t firstFrameClockUs = 0;  // the wall clock at the first present, to measure from process start
  double cpuAtFirstFrame = 0;     // the process's CPU seconds then, every thread's
  // The CPU seconds and the frames drawn when steady play began: at the first frame, or later where
  // start-up work still ran beside the first frames (the sounds' synthesis).
  double cpuAtSteadyPlay = 0;
  int64_t drawsAtSteadyPlay = 0;
  int64_t undrawnSteps = 0;       // steps run in a tick beside another: never shown
  double lostSteps = 0;           // dropped by the pacers before the present one

  // One drawn frame, from `t0` to `t1` (steady-clock seconds), and what it drew.
  void NoteDraw(double t0, double t1, const Canvas::Counts& frame) {
    drawSeconds += t1 - t0;
    drawn.batches += frame.batches;
    drawn.opaqueTriangles += frame.opaqueTriangles;
    drawn.blendedTriangles += frame.blendedTriangles;
    drawn.pixels += frame.pixels;
    ++draws;
    if (firstFrameMs < 0) {
      firstFrameMs = (t1 - openedAt) * 1000.0;
      NoteFirstFrame();
    }
  }
  void NoteFirstFrame();
  // Start-up is over once this frame is drawn: CPU per drawn frame counts only the frames after it.
  void NoteSteadyPlay();
  // The process's CPU per drawn frame of steady play, in milliseconds; from the first frame on if none
  // followed the start of steady play, 0 before two frames.
  double CpuMsPerDraw() const;
  void NoteStep(double seconds) {
    stepSeconds += seconds;
    ++steps;
  }
  // `lostNow`: the steps the present pacer dropped so far.
  void Print(const char* rendererName, double lostNow) const;
};

// Steady-clock seconds.
double NowSeconds();
// CPU seconds of the whole process, every thread (the renderer's own threads too).
double ProcessCpuSeconds();

}  // namespace Pellmora

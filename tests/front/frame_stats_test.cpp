// --stats' CPU per drawn frame, which the window benchmarks read: it counts steady play, not the
// start-up work (the sounds' synthesis) that runs beside the first frames.
#include "app/front/session/frame_stats.h"

#include <gtest/gtest.h>

namespace Pellmora {
namespace {

// Keeps this thread busy for `seconds` of the process's CPU time.
void BurnCpu(double seconds) {
  const double until = ProcessCpuSeconds() + seconds;
  volatile double sink = 0;
  while (ProcessCpuSeconds() < until)
    for (int i = 0; i < 10000; ++i) sink = sink + 1.0;
}

TEST(FrameStatsTest, CpuPerDrawnFrameCountsFromSteadyPlay) {
  FrameStats stats;
  stats.NoteDraw(0, 0, {});  // the first frame
  BurnCpu(0.2);              // start-up still running beside it
  stats.NoteSteadyPlay();
  for (int i = 0; i < 4; ++i) stats.NoteDraw(0, 0, {});
  // The four frames after it cost next to nothing; counted from the first frame they would average 50 ms.
  EXPECT_LT(stats.CpuMsPerDraw(), 20.0);
}

TEST(FrameStatsTest, WithNoFrameAfterSteadyPlayCountsFromTheFirstFrame) {
  FrameStats stats;
  EXPECT_EQ(stats.CpuMsPerDraw(), 0.0) << "nothing drawn";
  stats.NoteDraw(0, 0, {});
  stats.NoteDraw(0, 0, {});
  BurnCpu(0.2);
  stats.NoteDraw(0, 0, {});
  stats.NoteSteadyPlay();  // the run ends with this frame
  EXPECT_GE(stats.CpuMsPerDraw(), 90.0) << "0.2 s over the two frames after the first";
}

}  // namespace
}  // namespace Pellmora

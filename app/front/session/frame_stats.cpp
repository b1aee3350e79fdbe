/*
 * Sums the time and work of steps and drawn frames, and reads the process's CPU time at two marks,
 * so that Print can give averages. The first NoteDraw calls NoteFirstFrame, which sets both marks;
 * a later NoteSteadyPlay moves only the second one forward.
 */
#include "app/front/session/frame_stats.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "app/front/draw/logical_size.h"

namespace Pellmora {

double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

void FrameStats::NoteFirstFrame() {
  using namespace std::chrono;
  firstFrameClockUs = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  cpuAtFirstFrame = ProcessCpuSeconds();
  // NoteDraw has already counted this frame, so drawsAtSteadyPlay becomes 1 and the frame's own
  // cost stays out of the average.
  NoteSteadyPlay();
}

void FrameStats::NoteSteadyPlay() {
  cpuAtSteadyPlay = ProcessCpuSeconds();
  drawsAtSteadyPlay = draws;
}

double FrameStats::CpuMsPerDraw() const {
  const bool steadyFrames = draws > drawsAtSteadyPlay;
  const double since = steadyFrames ? cpuAtSteadyPlay : cpuAtFirstFrame;
  // The fallback leaves out the first frame too, as its CPU time was spent before the mark: with
  // steady play marked at the 10th and last draw, 9 frames share the time. No draws at all gives
  // -1, which the test below turns into 0.
  const int64_t frames = steadyFrames ? draws - drawsAtSteadyPlay : draws - 1;
  return frames > 0 ? (ProcessCpuSeconds() - since) * 1e3 / static_cast<double>(frames) : 0.0;
}

void FrameStats::Print(const char* rendererName, double lostNow) const {
  auto perDraw = [this](double total) { return draws ? total / static_cast<double>(draws) : 0.0; };
  std::printf(
      "window: renderer=%s first_frame_ms=%.1f frames=%lld draws=%lld step_us=%.1f draw_us=%.1f batches=%.1f "
      "opaque_triangles=%.0f blended_triangles=%.0f screens_filled=%.2f\n",
      rendererName, firstFrameMs, static_cast<long long>(steps), static_cast<long long>(draws),
      steps ? stepSeconds / static_cast<double>(steps) * 1e6 : 0.0, perDraw(drawSeconds) * 1e6,
      perDraw(static_cast<double>(drawn.batches)), perDraw(static_cast<double>(drawn.opaqueTriangles)),
      perDraw(static_cast<double>(drawn.blendedTriangles)),
      perDraw(drawn.pixels) / (static_cast<double>(LogicalSize::kWidth) * LogicalSize::kHeight));
  // For the benchmarks: frames lost (never drawn, or dropped by the pacer), the process's CPU per drawn
  // frame of steady play, and the wall clock at the first frame.
  const auto dropped = static_cast<long long>(undrawnSteps + static_cast<int64_t>(lostSteps + lostNow + 0.5));
  std::printf("window: dropped=%lld cpu_ms_per_draw=%.3f first_frame_clock_us=%lld\n", dropped,
              CpuMsPerDraw(),
              static_cast<long long>(firstFrameClockUs));
}

}  // namespace Pellmora

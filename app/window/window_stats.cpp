/*
 * Reads the monotonic clock and prints the gathered totals as one line of averages.
 */
#include "app/window/window_stats.h"

#include <chrono>
#include <cstdio>

namespace Pellmora {

double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void WindowStats::Print(const char* rendererName) const {
  // A zero count prints 0.0 instead of dividing by zero; 0.5 s over 1000 steps gives
  // step_us=500.0.
  std::printf(
      "window: renderer=%s first_frame_ms=%.1f frames=%lld draws=%lld step_us=%.1f draw_us=%.1f batches=%.1f\n",
      rendererName, firstFrameMs, static_cast<long long>(steps), static_cast<long long>(draws),
      steps ? stepSeconds / static_cast<double>(steps) * 1e6 : 0.0,
      draws ? drawSeconds / static_cast<double>(draws) * 1e6 : 0.0,
      draws ? static_cast<double>(batches) / static_cast<double>(draws) : 0.0);
}

}  // namespace Pellmora

#include "app/window/window_stats.h"

#include <chrono>
#include <cstdio>

#include "app/window/window_shell.h"

namespace Pellmora {

double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void WindowStats::Print(const char* rendererName) const {
  auto perDraw = [this](double total) { return draws ? total / static_cast<double>(draws) : 0.0; };
  std::printf(
      "window: renderer=%s first_frame_ms=%.1f frames=%lld draws=%lld step_us=%.1f draw_us=%.1f batches=%.1f "
      "opaque_triangles=%.0f blended_triangles=%.0f screens_filled=%.2f\n",
      rendererName, firstFrameMs, static_cast<long long>(steps), static_cast<long long>(draws),
      steps ? stepSeconds / static_cast<double>(steps) * 1e6 : 0.0, perDraw(drawSeconds) * 1e6,
      perDraw(static_cast<double>(drawn.batches)), perDraw(static_cast<double>(drawn.opaqueTriangles)),
      perDraw(static_cast<double>(drawn.blendedTriangles)),
      perDraw(drawn.pixels) / (static_cast<double>(WindowShell::kLogicalWidth) * WindowShell::kLogicalHeight));
}

}  // namespace Pellmora

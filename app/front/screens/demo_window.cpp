#include "app/front/screens/demo_window.h"

#include <algorithm>
#include <array>

namespace Pellmora {

namespace {
constexpr std::size_t kMaxTaken = 48;
}  // namespace

// Every band between two of the boxes' top or bottom edges (or the screen's) is searched for the widest
// gaps between the boxes that reach into it; the best gap of all is where the view, fitted in, is
// largest. A few dozen boxes make a few thousand bands, each a short sort: no allocation.
std::optional<RectF> DemoWindowIn(const RectF* taken, std::size_t count, float width, float height, float viewWidth,
                                  float viewHeight, float margin, float minScale) {
  if (viewWidth <= 0 || viewHeight <= 0) return std::nullopt;
  count = std::min(count, kMaxTaken);
  std::array<RectF, kMaxTaken> boxes;
  std::size_t n = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (taken[i].w > 0 && taken[i].h > 0)
      boxes[n++] = {taken[i].x - margin, taken[i].y - margin, taken[i].w + 2 * margin, taken[i].h + 2 * margin};
  const float left = margin, right = width - margin, top = margin, bottom = height - margin;
  std::array<float, 2 * kMaxTaken + 2> ys;
  std::size_t edges = 0;
  ys[edges++] = top;
  ys[edges++] = bottom;
  for (std::size_t i = 0; i < n; ++i) {
    for (float y : {boxes[i].y, boxes[i].y + boxes[i].h})
      if (y > top && y < bottom) ys[edges++] = y;
  }
  std::sort(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(edges));
  edges = static_cast<std::size_t>(std::unique(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(edges)) - ys.begin());

  float bestScale = 0;
  RectF best;
  std::array<std::pair<float, float>, kMaxTaken> spans;  // what the boxes take of a band, across
  for (std::size_t i = 0; i < edges; ++i)
    for (std::size_t j = i + 1; j < edges; ++j) {
      const float y0 = ys[i], y1 = ys[j], h = y1 - y0;
      if (h / viewHeight <= bestScale) continue;  // no gap of this band can fit the view larger
      std::size_t m = 0;
      for (std::size_t k = 0; k < n; ++k)
        if (boxes[k].y < y1 && boxes[k].y + boxes[k].h > y0) spans[m++] = {boxes[k].x, boxes[k].x + boxes[k].w};
      std::sort(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(m));
      float from = left;
      for (std::size_t k = 0; k <= m; ++k) {
        const float to = k < m ? std::min(spans[k].first, right) : right;
        const float w = to - from;
        if (w > 0) {
          const float scale = std::min(w / viewWidth, h / viewHeight);
          if (scale > bestScale) {
            bestScale = scale;
            const float fw = viewWidth * scale, fh = viewHeight * scale;
            best = {from + (w - fw) * 0.5f, y0 + (h - fh) * 0.5f, fw, fh};
          }
        }
        if (k < m) from = std::max(from, spans[k].second);
        if (from >= right) break;
      }
    }
  if (bestScale < minScale) return std::nullopt;
  return best;
}

}  // namespace Pellmora

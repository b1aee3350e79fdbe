#pragma once
// Where the demo behind the start screen plays: the largest window that no title, word or control
// takes, shaped as the world's view so the demo shows whole, only smaller. Its play never passes under
// the screen's words or buttons, which stand on a backdrop of their own around it.
#include <cstddef>
#include <optional>

#include "app/front/draw/canvas.h"

namespace Pellmora {

// The demo's window on a screen of `width` x `height` points, clear by `margin` of each `taken` box and
// of the screen's edges, as large as it can be and of the view's shape (`viewWidth` : `viewHeight`), or
// none when the largest such window would show the view at less than `minScale` of its own size.
std::optional<RectF> DemoWindowIn(const RectF* taken, std::size_t count, float width, float height, float viewWidth,
                                  float viewHeight, float margin, float minScale);

}  // namespace Pellmora

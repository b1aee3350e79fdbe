/*
 * Stores trail points in a ring, overwriting the oldest once full.
 */
#include "platform/engine/render.h"

namespace Pellmora {

void TrailRenderer::Record(Vector3 p) {
  head = (head + 1) % kPoints;
  points[static_cast<std::size_t>(head)] = p;
  if (count < kPoints) ++count;
}

}  // namespace Pellmora

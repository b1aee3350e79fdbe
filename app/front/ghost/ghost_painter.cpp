/*
 * Turns a traced path into a box on the picture and paints it: GhostBox blends two neighbouring
 * steps and scales world units to pixels, and PaintGhost fills and outlines the result.
 */
#include "app/front/ghost/ghost_painter.h"

namespace Pellmora {

std::optional<RectF> GhostBox(const GhostPath& path, int64_t step, float share, const View& view, Vector2 size,
                              Vector2 pivot) {
  const GhostPath::At* now = path.After(step);
  if (!now) return std::nullopt;
  const GhostPath::At* before = path.After(step - 1);
  GhostPath::At at = *now;
  // Step 0 has no step before it and is used as it stands. Otherwise x going from 2 to 4 with a
  // share of 0.25 gives 2.5.
  if (before && share < 1) {
    at.x = before->x + (now->x - before->x) * share;
    at.y = before->y + (now->y - before->y) * share;
  }
  const Pt origin = view.ToScreen(Vector3{at.x, at.y, 0});
  const float w = size.x * view.pixelsPerUnit, h = size.y * view.pixelsPerUnit;
  // The pivot counts up from the bottom but the box starts at its top, hence 1 - pivot.y: a pivot
  // of 0 puts the top a full height above the origin.
  return RectF{origin.x - pivot.x * w, origin.y - (1 - pivot.y) * h, w, h};
}

void PaintGhost(Canvas& canvas, const RectF& b) {
  canvas.Rect(b.x, b.y, b.w, b.h, kGhostFill);
  const Pt corners[4] = {{b.x, b.y}, {b.x + b.w, b.y}, {b.x + b.w, b.y + b.h}, {b.x, b.y + b.h}};
  canvas.Outline(corners, 4, 3, kGhostEdge);
}

}  // namespace Pellmora

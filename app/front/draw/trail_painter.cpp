#include "app/front/draw/trail_painter.h"

#include <algorithm>
#include <cmath>

#include "app/front/draw/palette.h"
#include "app/front/draw/scene_painter.h"
#include "platform/engine/render.h"

namespace Pellmora {

namespace {

// A four-pointed star of radius `r`.
void Star(Canvas& canvas, Pt c, float r, Rgba colour) {
  const float t = r * 0.28f;
  canvas.Triangle({c.x - t, c.y}, {c.x + t, c.y}, {c.x, c.y - r}, colour);
  canvas.Triangle({c.x - t, c.y}, {c.x + t, c.y}, {c.x, c.y + r}, colour);
  canvas.Triangle({c.x, c.y - t}, {c.x, c.y + t}, {c.x + r, c.y}, colour);
  canvas.Triangle({c.x, c.y - t}, {c.x, c.y + t}, {c.x - r, c.y}, colour);
}

}  // namespace

void PaintTrail(Canvas& canvas, const TrailRenderer& trail, Vector3 head, const View& view, float floorY,
                TrailStyle style, float time) {
  if (trail.count < 2) return;
  const Rgba start = Palette::ToRgba(trail.startColor), end = Palette::ToRgba(trail.endColor);
  const int n = trail.count;
  const float full = trail.width * view.pixelsPerUnit;
  Pt prev{};
  bool up = false;
  for (int k = n - 1; k >= 0; --k) {
    const int idx = (trail.head - k + TrailRenderer::kPoints) % TrailRenderer::kPoints;
    Pt p = view.ToScreen(k == 0 ? head : trail.points[static_cast<std::size_t>(idx)]);
    const float t = 1.0f - static_cast<float>(k) / static_cast<float>(n - 1);  // 0 oldest, 1 newest
    const float w = full * (0.25f + 0.75f * t);
    const Rgba colour = Palette::Mix(end, start, t);
    // The trail rests on the ground like the cube: its lower edge never dips under the ground line.
    p.y = std::min(p.y, floorY - w * 0.5f);
    if (style == TrailStyle::Bubbles) {
      // Rising bubbles every third point, bigger toward the cube, each with a glint.
      if (k % 3 != 0 || k == 0) continue;
      const float r = w * 0.3f;
      const Pt at{p.x, p.y - (1.0f - t) * full * 0.8f};
      canvas.Circle(at, r, colour);
      canvas.Circle({at.x - r * 0.35f, at.y - r * 0.35f}, r * 0.3f, Palette::WithAlpha(Palette::kWhite, colour.a));
      continue;
    }
    if (style == TrailStyle::Stars) {
      // A thin ribbon strewn with stars.
      if (k % 2 == 1 && k != n - 1) continue;
      if (k < n - 1) canvas.Line(prev, p, w * 0.35f, colour);
      if (k % 4 == 0 && k > 0) Star(canvas, {p.x, p.y - w * 0.35f}, w * 0.45f, Palette::Mix(colour, Palette::WithAlpha(Palette::kWhite, colour.a), 0.4f));
      prev = p;
      continue;
    }
    if (style == TrailStyle::Sparks) {
      // A zigzag like a spark's, every other point pushed up or down.
      if (k % 2 == 1 && k != n - 1) continue;
      up = !up;
      Pt q{p.x, std::min(p.y + (up ? -w : w) * 0.35f * (k > 0 ? 1.0f : 0.0f), floorY - w * 0.15f)};
      if (k < n - 1) canvas.Line(prev, q, w * 0.3f, colour);
      prev = q;
      continue;
    }
    if (style == TrailStyle::Wisp) {
      // A wavering tail that thins toward its end.
      if (k % 2 == 1 && k != n - 1) continue;
      Pt q{p.x, p.y + std::sin(static_cast<float>(k) * 0.7f + time * 6.0f) * full * 0.3f * (1.0f - t)};
      if (k < n - 1) canvas.Line(prev, q, w * (0.3f + 0.5f * t), colour);
      prev = q;
      continue;
    }
    // The ribbon. Every other point: the trail bends gently from frame to frame, and each piece is a
    // slanted, blended quad in the slow tiles round the cube (half the pieces, a sixth of what the trail cost).
    if (k % 2 == 1 && k != n - 1) continue;
    if (k < n - 1) canvas.Line(prev, p, w, colour);
    prev = p;
  }
}

}  // namespace Pellmora

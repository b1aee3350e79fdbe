/*
 * Draws the burst and the word for a bought character purely from the time since the start, so
 * Draw changes no state and a skipped frame does no harm. Outside the time span it draws nothing.
 * One fading alpha is shared by the shapes, the word and its plate, so they vanish together.
 */
#include "app/front/draw/unlock_flourish.h"

#include <algorithm>
#include <cmath>

#include "app/front/draw/bitmap_font.h"
#include "app/front/draw/palette.h"

namespace Pellmora {

namespace {

constexpr float kPi = 3.14159265359f;
constexpr int kRays = 12;

}  // namespace

void UnlockFlourish::Draw(Canvas& canvas, Pt centre, float now, bool reducedMotion) const {
  if (!Showing(now)) return;
  const float t = (now - startedAt) / kSeconds;  // 0 .. 1
  // Opaque for the first three quarters, then linear down to nothing: at t = 0.9 the fade is 0.1 /
  // 0.25 = 0.4.
  const float fade = t < 0.75f ? 1.0f : (1.0f - t) / 0.25f;
  const uint8_t alpha = static_cast<uint8_t>(255.0f * std::clamp(fade, 0.0f, 1.0f));
  const Rgba gold = Palette::WithAlpha(Palette::kYellow, alpha), white = Palette::WithAlpha(Palette::kWhite, alpha);
  if (reducedMotion) {
    canvas.Ring(centre, 52, 6, gold);
  } else {
    // Rays thrown out from the character and turning slowly, then stars flying off their tips.
    const float grow = 1.0f - (1.0f - t) * (1.0f - t);
    // grow is fast at first and slows toward 1: at t = 0.5 it is 0.75, so the rays run from radius
    // 55 to 105.
    const float inner = 40 + 20 * grow, outer = 60 + 60 * grow, spin = t * 0.8f;
    for (int i = 0; i < kRays; ++i) {
      const float a = spin + 2 * kPi * static_cast<float>(i) / kRays, d = 0.07f;
      const Pt p0{centre.x + std::cos(a - d) * inner, centre.y + std::sin(a - d) * inner};
      const Pt p1{centre.x + std::cos(a + d) * inner, centre.y + std::sin(a + d) * inner};
      const Pt tip{centre.x + std::cos(a) * outer, centre.y + std::sin(a) * outer};
      canvas.Triangle(p0, p1, tip, i % 2 ? gold : white);
      if (i % 3 == 0) {
        const float r = outer + 30 * t, s = 7 * (1.0f - t) + 2;
        // Rays stand about 0.52 radians apart, so 0.26 puts each star midway between two of them.
        const Pt c{centre.x + std::cos(a + 0.26f) * r, centre.y + std::sin(a + 0.26f) * r};
        canvas.Triangle({c.x - s * 0.3f, c.y}, {c.x + s * 0.3f, c.y}, {c.x, c.y - s}, white);
        canvas.Triangle({c.x - s * 0.3f, c.y}, {c.x + s * 0.3f, c.y}, {c.x, c.y + s}, white);
        canvas.Triangle({c.x, c.y - s * 0.3f}, {c.x, c.y + s * 0.3f}, {c.x + s, c.y}, white);
        canvas.Triangle({c.x, c.y - s * 0.3f}, {c.x, c.y + s * 0.3f}, {c.x - s, c.y}, white);
      }
    }
  }
  // The word rises a little over the character (stays put with reduced motion).
  const float rise = reducedMotion ? 0 : 10 * t;
  const float y = centre.y - 72 - rise;
  const float w = BitmapFont::Width("UNLOCKED!", 4) + 20;
  // The plate is 10 wider than the word on either side, and its alpha follows the fade at 0.85
  // strength.
  canvas.Rect(centre.x - w * 0.5f, y - 8, w, BitmapFont::Height(4) + 16, Palette::WithAlpha(Palette::kInk, static_cast<uint8_t>(alpha * 0.85f)));
  BitmapFont::DrawCentred(canvas, "UNLOCKED!", centre.x, y, 4, gold);
}

}  // namespace Pellmora

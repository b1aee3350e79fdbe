#include "app/front/draw/look_painter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/front/draw/bitmap_font.h"
#include "app/front/draw/palette.h"

namespace Pellmora {

namespace {

constexpr float kPi = 3.14159265359f;
constexpr int kMaxPoints = 96;
// A see-through disc wider than this (radius, in pixels) is drawn as a band of this width inside its rim.
constexpr float kWideDiscPx = 200.0f;
constexpr float kWideDiscBandPx = 20.0f;
constexpr int kWideDiscSides = 36;

// A small hash, so a seed gives the same speckles every frame.
float Hash01(uint32_t seed, uint32_t salt) {
  uint32_t h = seed * 747796405u + salt * 2891336453u + 12345u;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float Length(Pt v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Draws in the look's own units: (0, 0) is the object's origin, the look's box lies around it by pivot.
struct Pen {
  Canvas& canvas;
  const LookPlacement& place;
  float x0, y0, x1, y1, w, h, cx, cy;
  float unitPx;  // screen pixels per local unit (scale included)
  float stroke;  // outline width in pixels

  Pen(Canvas& c, const Look& look, const LookPlacement& p) : canvas(c), place(p) {
    w = look.size.x;
    h = look.size.y;
    x0 = -look.pivot.x * w;
    y0 = -look.pivot.y * h;
    x1 = x0 + w;
    y1 = y0 + h;
    cx = (x0 + x1) * 0.5f;
    cy = (y0 + y1) * 0.5f;
    unitPx = (Length(p.ax) + Length(p.ay)) * 0.5f;
    stroke = look.outlineWidth > 0 ? std::max(1.0f, look.outlineWidth * unitPx) : 0.0f;
  }

  Pt At(float u, float v) const { return place.At(u, v); }
  float Min() const { return std::min(w, h); }

  void Box(float u0, float v0, float u1, float v1, Rgba c) const {
    canvas.Quad(At(u0, v0), At(u1, v0), At(u1, v1), At(u0, v1), c);
  }
  void BoxOutline(float u0, float v0, float u1, float v1, float px, Rgba c) const {
    Pt pts[4] = {At(u0, v0), At(u1, v0), At(u1, v1), At(u0, v1)};
    canvas.Outline(pts, 4, px, c);
  }
  void Tri(float au, float av, float bu, float bv, float cu, float cv, Rgba c) const {
    canvas.Triangle(At(au, av), At(bu, bv), At(cu, cv), c);
  }
  void Seg(float au, float av, float bu, float bv, float px, Rgba c) const {
    canvas.Line(At(au, av), At(bu, bv), px, c);
  }
  int Segments(float ru, float rv) const {
    return std::clamp(Canvas::CircleSegments(std::max(ru, rv) * unitPx), 6, kMaxPoints);
  }
  bool Upright() const { return place.ax.y == 0 && place.ay.x == 0; }
  void Ellipse(float cu, float cv, float ru, float rv, Rgba c) const {
    if (Upright() && std::max(ru, rv) * unitPx < 2.5f) {
      // A dot this small shows no roundness: a square is the same picture at a fraction of the price.
      Box(cu - ru * 0.9f, cv - rv * 0.9f, cu + ru * 0.9f, cv + rv * 0.9f, c);
      return;
    }
    if (Upright() && std::max(ru, rv) * unitPx > 150.0f) {
      // A large disc (the magnet's reach can be wider than the screen): the square inside it is one
      // upright rectangle, which Mesa fills on its fast path, and only the four caps round it are fans
      // (see canvas.h). The same picture as one fan, whose spokes would cross every tile it covers.
      constexpr float kInner = 0.70710678f;
      Box(cu - ru * kInner, cv - rv * kInner, cu + ru * kInner, cv + rv * kInner, c);
      const int perCap = std::max(2, Segments(ru, rv) / 4);
      for (int side = 0; side < 4; ++side) {
        Pt pts[kMaxPoints];
        float a0 = kPi * (static_cast<float>(side) * 0.5f - 0.25f);
        for (int i = 0; i <= perCap; ++i) {
          float a = a0 + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(perCap);
          pts[i] = At(cu + ru * std::cos(a), cv + rv * std::sin(a));
        }
        canvas.ConvexPolygon(pts, perCap + 1, c);
      }
      return;
    }
    Pt pts[kMaxPoints];
    int n = Segments(ru, rv);
    for (int i = 0; i < n; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
      pts[i] = At(cu + ru * std::cos(a), cv + rv * std::sin(a));
    }
    canvas.ConvexPolygon(pts, n, c);
  }
  // A ring of `px` pixels; its pieces wholly off screen are skipped (a wide ring mostly is).
  void EllipseRing(float cu, float cv, float ru, float rv, float px, Rgba c, int sides = 0) const {
    if (px <= 0) return;
    int n = sides > 0 ? sides : Segments(ru, rv);
    float half = px * 0.5f / unitPx;
    for (int i = 0; i < n; ++i) {
      float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
      float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(n);
      float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
      const Pt q[4] = {At(cu + (ru - half) * c0, cv + (rv - half) * s0), At(cu + (ru + half) * c0, cv + (rv + half) * s0),
                       At(cu + (ru + half) * c1, cv + (rv + half) * s1), At(cu + (ru - half) * c1, cv + (rv - half) * s1)};
      if (!OffScreen(q, 4)) canvas.Quad(q[0], q[1], q[2], q[3], c);
    }
  }
  // Every point beyond one edge of what shows: nothing of their convex hull is on screen.
  bool OffScreen(const Pt* pts, int count) const {
    bool left = true, right = true, above = true, below = true;
    for (int i = 0; i < count; ++i) {
      left = left && pts[i].x < place.shownMin.x;
      right = right && pts[i].x > place.shownMax.x;
      above = above && pts[i].y < place.shownMin.y;
      below = below && pts[i].y > place.shownMax.y;
    }
    return left || right || above || below;
  }
  // A rounded rectangle: its straight middle as upright rectangles and only the corners as fans, so that
  // Mesa takes the fast path everywhere but at the corners (see canvas.h); the outline likewise, a bar
  // along each side and an arc round each corner.
  void RoundRect(float u0, float v0, float u1, float v1, float r, Rgba fill, Rgba line, float px) const {
    r = std::max(0.0f, std::min({r, (u1 - u0) * 0.5f, (v1 - v0) * 0.5f}));
    const int perCorner = std::max(1, (Canvas::CircleSegments(r * unitPx) + 3) / 4);
    const float corners[4][3] = {{u1 - r, v1 - r, 0}, {u0 + r, v1 - r, 0.5f * kPi}, {u0 + r, v0 + r, kPi},
                                 {u1 - r, v0 + r, 1.5f * kPi}};
    auto arcPoint = [&](const float* c, int i, float ru, float rv) {
      float a = c[2] + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(perCorner);
      return At(c[0] + ru * std::cos(a), c[1] + rv * std::sin(a));
    };
    if (fill.a != 0) {
      Box(u0 + r, v0, u1 - r, v1, fill);
      Box(u0, v0 + r, u0 + r, v1 - r, fill);
      Box(u1 - r, v0 + r, u1, v1 - r, fill);
      if (r > 0)
        for (const auto& c : corners) {
          Pt centre = At(c[0], c[1]);
          for (int i = 0; i < perCorner; ++i)
            canvas.Triangle(centre, arcPoint(c, i, r, r), arcPoint(c, i + 1, r, r), fill);
        }
    }
    if (px > 0 && line.a != 0) {
      // Half the width in local units along each axis, so a stretched shape keeps an even outline.
      const float hu = px * 0.5f / std::max(Length(place.ax), 1e-4f), hv = px * 0.5f / std::max(Length(place.ay), 1e-4f);
      Box(u0 + r, v1 - hv, u1 - r, v1 + hv, line);
      Box(u0 + r, v0 - hv, u1 - r, v0 + hv, line);
      Box(u0 - hu, v0 + r, u0 + hu, v1 - r, line);
      Box(u1 - hu, v0 + r, u1 + hu, v1 - r, line);
      const float inU = std::max(0.0f, r - hu), inV = std::max(0.0f, r - hv), outU = r + hu, outV = r + hv;
      for (const auto& c : corners)
        for (int i = 0; i < perCorner; ++i)
          canvas.Quad(arcPoint(c, i, inU, inV), arcPoint(c, i, outU, outV), arcPoint(c, i + 1, outU, outV),
                      arcPoint(c, i + 1, inU, inV), line);
    }
  }
};

Rgba FillOf(const Look& look, const Color& tint) { return Palette::Tinted(look.fill, tint); }
Rgba LineOf(const Look& look, const Color& tint) { return Palette::Tinted(look.outline, tint); }

// Grain and cracks, so stone reads as stone: a lit top edge, darker flecks, cracks ("cracks:N") and, for
// built stone ("bricks"), courses of blocks.
void StoneGrain(const Pen& pen, const Look& look, Rgba fill, uint32_t seed) {
  Rgba dark = Palette::Shade(fill, -0.28f), light = Palette::Shade(fill, 0.22f);
  const float inset = std::min(pen.Min() * 0.08f, 0.06f);
  pen.Box(pen.x0 + inset, pen.y1 - std::min(pen.h * 0.12f, 0.12f), pen.x1 - inset, pen.y1 - inset, light);
  float mortar = std::max(1.0f, pen.unitPx * 0.025f);
  if (look.detail.Has(LookWord::Bricks)) {
    const float course = pen.w * 0.5f;
    int row = 0;
    for (float v = pen.y0 + course; v < pen.y1 - course * 0.3f; v += course, ++row) {
      pen.Seg(pen.x0, v, pen.x1, v, mortar, dark);
      float u = pen.x0 + (row % 2 ? pen.w * 0.5f : pen.w * 0.25f);
      for (; u < pen.x1; u += pen.w * 0.5f) pen.Seg(u, v, u, std::min(v + course, pen.y1), mortar, dark);
    }
  }
  // A few flecks read as grain; more only cost triangles.
  int flecks = std::min(3 + static_cast<int>(pen.w * pen.h * 2.0f), 8);
  float r = std::min(pen.Min() * 0.09f, 0.07f);
  for (int i = 0; i < flecks; ++i) {
    float u = pen.x0 + r + (pen.w - 2 * r) * Hash01(seed, 2 * i + 1);
    float v = pen.y0 + r + (pen.h * 0.85f - 2 * r) * Hash01(seed, 2 * i + 2);
    // Upright chips: the rasteriser's fast path (see canvas.h), and they read as grain all the same.
    float chip = r * (0.6f + 0.5f * Hash01(seed, 2 * i + 50));
    pen.Box(u - chip, v - chip * 0.6f, u + chip, v + chip * 0.6f, dark);
  }
  float crackPx = std::max(1.5f, pen.unitPx * 0.03f);
  int cracks = std::clamp(look.detail.cracks.value_or(1), 0, 4);
  for (int k = 0; k < cracks; ++k) {
    float u = pen.x0 + pen.w * (0.2f + 0.6f * Hash01(seed, 100 + k));
    float v = pen.y0 + pen.h * (0.25f + 0.5f * Hash01(seed, 200 + k));
    float s = pen.Min() * 0.2f;
    pen.Seg(u, v, u + s, v - s * 0.7f, crackPx, dark);
    pen.Seg(u + s, v - s * 0.7f, u + s * 1.5f, v - s * 0.1f, crackPx, dark);
    pen.Seg(u + s, v - s * 0.7f, u + s * 0.9f, v - s * 1.4f, crackPx * 0.7f, dark);
  }
}

bool IsStone(const Look& look) {
  return look.shape == LookShape::Bar || look.detail.Has(LookWord::Stone) || look.detail.Has(LookWord::Bricks) ||
         look.detail.cracks.has_value();
}

enum class Corners { Square, Round };

void PaintRect(const Pen& pen, const Look& look, const Color& tint, LookMotion m, Corners corners) {
  const bool rounded = corners == Corners::Round;
  Rgba fill = FillOf(look, tint), line = LineOf(look, tint);
  float r = rounded ? pen.Min() * 0.22f : 0.0f;
  if (look.detail.Has(LookWord::Dashed)) {
    // A sight line: dashes along the look's length with a dot, taller than the line, between each two, a
    // shape that reads without its colour. Upright boxes, for the rasteriser's fast path.
    const float dash = std::max(pen.h * 5.0f, 0.25f), dot = pen.h * 2.0f, gap = dash * 0.4f;
    for (float u = pen.x0; u < pen.x1; u += dash + dot + 2 * gap) {
      pen.Box(u, pen.y0, std::min(u + dash, pen.x1), pen.y1, fill);
      const float d = u + dash + gap;
      if (d + dot <= pen.x1) pen.Box(d, pen.cy - dot * 0.5f, d + dot, pen.cy + dot * 0.5f, fill);
    }
    return;
  }
  if (rounded)
    pen.RoundRect(pen.x0, pen.y0, pen.x1, pen.y1, r, fill, line, 0);
  else
    pen.Box(pen.x0, pen.y0, pen.x1, pen.y1, fill);
  if (IsStone(look)) StoneGrain(pen, look, fill, m.seed);
  if (pen.stroke > 0) {
    if (rounded)
      pen.RoundRect(pen.x0, pen.y0, pen.x1, pen.y1, r, Rgba{0, 0, 0, 0}, line, pen.stroke);
    else
      pen.BoxOutline(pen.x0, pen.y0, pen.x1, pen.y1, pen.stroke, line);
  }
}

void PaintCircle(const Pen& pen, const Look& look, const Color& tint, LookMotion m) {
  Rgba fill = FillOf(look, tint), line = LineOf(look, tint);
  float ru = pen.w * 0.5f, rv = pen.h * 0.5f;
  if (look.detail.Has(LookWord::Ring)) {
    // An area or a glow: a soft disc with a pulsing rim.
    pen.Ellipse(pen.cx, pen.cy, ru, rv, Palette::WithAlpha(fill, static_cast<uint8_t>(fill.a / 4)));
    float pulse = 0.5f + 0.5f * std::sin(m.time * 5.0f);
    pen.EllipseRing(pen.cx, pen.cy, ru * (0.92f + 0.05f * pulse), rv * (0.92f + 0.05f * pulse),
                    std::max(2.0f, pen.unitPx * 0.06f), fill);
    return;
  }
  if (look.detail.Has(LookWord::Burst)) {
    // Shards flying out from the centre.
    for (int i = 0; i < 8; ++i) {
      float a = 2 * kPi * (static_cast<float>(i) + Hash01(m.seed, i)) / 8.0f;
      float c = std::cos(a), s = std::sin(a);
      pen.Tri(pen.cx + c * ru * 0.25f - s * ru * 0.1f, pen.cy + s * rv * 0.25f + c * rv * 0.1f,
              pen.cx + c * ru * 0.25f + s * ru * 0.1f, pen.cy + s * rv * 0.25f - c * rv * 0.1f, pen.cx + c * ru,
              pen.cy + s * rv, fill);
    }
    return;
  }
  if (fill.a != 255 && std::max(ru, rv) * pen.unitPx > kWideDiscPx) {
    // A wide see-through disc (the magnet's reach: half the screen across in the endless course, wider
    // than the screen in modes 1 and 2): a band of its tint inside the rim instead of the whole disc.
    // Blending most of the view cost more than the rest of the frame together; the band and the rim still
    // show the area and its edge. More sides than a small circle gets, as corners would show this large;
    // the pieces off screen cost nothing.
    const float band = std::min(kWideDiscBandPx, std::max(ru, rv) * pen.unitPx * 0.5f) / pen.unitPx;
    pen.EllipseRing(pen.cx, pen.cy, ru - band * 0.5f, rv - band * 0.5f, band * pen.unitPx,
                    Palette::WithAlpha(fill, static_cast<uint8_t>(std::min(255, fill.a * 3 / 2))), kWideDiscSides);
    if (pen.stroke > 0) pen.EllipseRing(pen.cx, pen.cy, ru, rv, pen.stroke, line, kWideDiscSides);
    return;
  }
  pen.Ellipse(pen.cx, pen.cy, ru, rv, fill);
  if (look.detail.Has(LookWord::Clock)) {
    // Slow motion: a clock face whose hand sweeps round.
    float hand = m.time * 1.5f, px = std::max(2.0f, pen.unitPx * 0.05f);
    pen.Seg(pen.cx, pen.cy, pen.cx + std::sin(hand) * ru * 0.7f, pen.cy + std::cos(hand) * rv * 0.7f, px, line);
    pen.Seg(pen.cx, pen.cy, pen.cx, pen.cy + rv * 0.45f, px, line);
    for (int i = 0; i < 12; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / 12.0f;
      pen.Seg(pen.cx + std::cos(a) * ru * 0.82f, pen.cy + std::sin(a) * rv * 0.82f, pen.cx + std::cos(a) * ru * 0.92f,
              pen.cy + std::sin(a) * rv * 0.92f, px * 0.7f, line);
    }
  }
  if (look.detail.Has(LookWord::Stone)) {
    Rgba dark = Palette::Shade(fill, -0.3f);
    for (int i = 0; i < 5; ++i) {
      float a = 2 * kPi * Hash01(m.seed, i), d = 0.55f * Hash01(m.seed, 10 + i);
      pen.Ellipse(pen.cx + std::cos(a) * ru * d, pen.cy + std::sin(a) * rv * d, ru * 0.09f, rv * 0.09f, dark);
    }
    pen.Ellipse(pen.cx - ru * 0.3f, pen.cy + rv * 0.35f, ru * 0.22f, rv * 0.14f, Palette::Shade(fill, 0.25f));
  }
  if (pen.stroke > 0) pen.EllipseRing(pen.cx, pen.cy, ru, rv, pen.stroke, line);
}

// A cut gem with a crown, and a sparkle that comes and goes.
void PaintDiamond(const Pen& pen, const Look& look, const Color& tint, LookMotion m) {
  Rgba fill = FillOf(look, tint), line = LineOf(look, tint);
  float girdle = pen.y0 + pen.h * 0.62f;
  Pt gem[5] = {pen.At(pen.x0, girdle), pen.At(pen.x0 + pen.w * 0.25f, pen.y1), pen.At(pen.x1 - pen.w * 0.25f, pen.y1),
               pen.At(pen.x1, girdle), pen.At(pen.cx, pen.y0)};
  pen.canvas.ConvexPolygon(gem, 5, fill);
  Rgba light = Palette::Shade(fill, 0.45f), dark = Palette::Shade(fill, -0.25f);
  pen.Tri(pen.x0 + pen.w * 0.25f, pen.y1, pen.x1 - pen.w * 0.25f, pen.y1, pen.cx, girdle, light);
  pen.Tri(pen.cx, girdle, pen.x1, girdle, pen.cx, pen.y0, dark);
  if (pen.stroke > 0) pen.canvas.Outline(gem, 5, pen.stroke, line);
  // The sparkle: a four-pointed star near the upper corner, pulsing at its own phase.
  float phase = Hash01(m.seed, 7) * 2 * kPi;
  float s = std::max(0.0f, std::sin(m.time * 4.0f + phase));
  if (s > 0.05f) {
    float r = pen.Min() * 0.35f * s, t = r * 0.22f;
    float u = pen.x1 - pen.w * 0.22f, v = pen.y1 - pen.h * 0.18f;
    Rgba white = Palette::WithAlpha(Palette::kWhite, static_cast<uint8_t>(230 * s));
    pen.Tri(u - t, v, u + t, v, u, v + r, white);
    pen.Tri(u - t, v, u + t, v, u, v - r, white);
    pen.Tri(u, v - t, u, v + t, u + r, v, white);
    pen.Tri(u, v - t, u, v + t, u - r, v, white);
  }
}

void PaintGear(const Pen& pen, const Look& look, const Color& tint) {
  Rgba fill = FillOf(look, tint), line = LineOf(look, tint);
  int teeth = std::clamp(look.detail.teeth.value_or(8), 3, 24);
  float ru = pen.w * 0.5f, rv = pen.h * 0.5f, body = 0.74f;
  for (int i = 0; i < teeth; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(teeth);
    float half = kPi / static_cast<float>(teeth) * 0.5f;
    float a0 = a - half, a1 = a + half;
    pen.canvas.Quad(pen.At(pen.cx + std::cos(a0) * ru * body, pen.cy + std::sin(a0) * rv * body),
                    pen.At(pen.cx + std::cos(a0 + half * 0.25f) * ru, pen.cy + std::sin(a0 + half * 0.25f) * rv),
                    pen.At(pen.cx + std::cos(a1 - half * 0.25f) * ru, pen.cy + std::sin(a1 - half * 0.25f) * rv),
                    pen.At(pen.cx + std::cos(a1) * ru * body, pen.cy + std::sin(a1) * rv * body), fill);
  }
  pen.Ellipse(pen.cx, pen.cy, ru * body, rv * body, fill);
  if (pen.stroke > 0) pen.EllipseRing(pen.cx, pen.cy, ru * body, rv * body, pen.stroke, line);
  Rgba dark = Palette::Shade(fill, -0.35f);
  // Spokes make the spin visible.
  for (int i = 0; i < 3; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / 3.0f;
    pen.Seg(pen.cx, pen.cy, pen.cx + std::cos(a) * ru * 0.55f, pen.cy + std::sin(a) * rv * 0.55f,
            std::max(2.0f, pen.unitPx * ru * 0.16f), dark);
  }
  pen.Ellipse(pen.cx, pen.cy, ru * 0.2f, rv * 0.2f, line);
}

// Links down the look's height: links seen face on, each an outline of four bars (upright bars are
// Mesa's fast path, and at their size they read as links all the same), alternating with links seen edge
// on. Only the links on screen are drawn: a chain runs far past the top.
void PaintChain(const Pen& pen, const Look& look, const Color& tint) {
  Rgba fill = FillOf(look, tint), dark = Palette::Shade(fill, -0.35f);
  float linkH = std::max(pen.w * 1.5f, 0.05f);
  int links = std::clamp(static_cast<int>(pen.h / (linkH * 0.8f)), 1, 60);
  float stepV = pen.h / static_cast<float>(links);
  float px = std::max(2.0f, pen.w * 0.28f * pen.unitPx);
  const float margin = (stepV + pen.w) * pen.unitPx;
  for (int i = 0; i < links; ++i) {
    float v = pen.y0 + stepV * (static_cast<float>(i) + 0.5f);
    if (!pen.place.Shows(pen.At(pen.cx, v), margin)) continue;
    if (i % 2 == 0)
      pen.BoxOutline(pen.cx - pen.w * 0.38f, v - stepV * 0.6f, pen.cx + pen.w * 0.38f, v + stepV * 0.6f, px, fill);
    else
      pen.Seg(pen.cx, v - stepV * 0.6f, pen.cx, v + stepV * 0.6f, px, dark);
  }
}

// What sits on the cube's head ("top:ears", "top:stalk", "top:crown", "top:antenna"), between the body's
// top `bodyTop` and the box's.
void PaintCubeTop(const Pen& pen, CubeTop top, float bodyTop, Rgba fill, Rgba line) {
  const float w = pen.w, h = pen.h;
  if (top == CubeTop::Ears) {
    // Each ear a dark triangle with a smaller one of the body's colour inside, their feet under the body.
    Rgba inner = Palette::Mix(fill, Rgba{255, 170, 190, 255}, 0.45f);
    for (float side : {0.0f, 1.0f}) {
      const float a = side == 0 ? pen.x0 + w * 0.06f : pen.x1 - w * 0.40f;
      const float b = a + w * 0.34f, tip = side == 0 ? pen.x0 + w * 0.16f : pen.x1 - w * 0.16f;
      const float foot = bodyTop - h * 0.12f;
      pen.Tri(a, foot, b, foot, tip, pen.y1, line);
      const float mu = (a + b + tip) / 3, mv = (foot * 2 + pen.y1) / 3;
      auto in = [&](float u, float v, float k) { return std::pair{mu + (u - mu) * k, mv + (v - mv) * k}; };
      auto [au, av] = in(a, foot, 0.72f);
      auto [bu, bv] = in(b, foot, 0.72f);
      auto [tu, tv] = in(tip, pen.y1, 0.72f);
      pen.Tri(au, av, bu, bv, tu, tv, fill);
      auto [cu, cv] = in(a, foot, 0.4f);
      auto [du, dv] = in(b, foot, 0.4f);
      auto [eu, ev] = in(tip, pen.y1, 0.4f);
      pen.Tri(cu, cv, du, dv, eu, ev, inner);
    }
  } else if (top == CubeTop::Stalk) {
    // A short stalk leaning ahead and a leaf off it.
    const float px = std::max(2.0f, pen.unitPx * w * 0.07f);
    pen.Seg(pen.cx - w * 0.03f, bodyTop - h * 0.04f, pen.cx + w * 0.04f, pen.y1 - h * 0.03f, px, line);
    const float au = pen.cx + w * 0.03f, av = bodyTop + h * 0.08f, bu = pen.cx + w * 0.38f, bv = pen.y1 - h * 0.03f;
    const float mu = (au + bu) * 0.5f, mv = (av + bv) * 0.5f, du = bu - au, dv = bv - av;
    const float pu = -dv * 0.22f, pv = du * 0.22f;
    const Rgba leaf = Palette::kBluishGreen;
    pen.Tri(au, av, mu + pu, mv + pv, bu, bv, leaf);
    pen.Tri(au, av, bu, bv, mu - pu, mv - pv, Palette::Shade(leaf, -0.2f));
  } else if (top == CubeTop::Crown) {
    // A gold band on the head with three points, the middle one tallest, and a red stone.
    const Rgba gold{244, 196, 48, 255}, dark = Palette::Shade(gold, -0.35f);
    const float u0 = pen.x0 + w * 0.16f, u1 = pen.x1 - w * 0.16f, band = bodyTop + h * 0.07f;
    pen.Box(u0, bodyTop - h * 0.02f, u1, band, gold);
    const float spike = (u1 - u0) / 6;
    for (int i = 0; i < 3; ++i) {
      const float mid = u0 + spike * static_cast<float>(2 * i + 1);
      pen.Tri(mid - spike, band, mid + spike, band, mid, i == 1 ? pen.y1 : pen.y1 - h * 0.05f, gold);
    }
    pen.Box(u0, bodyTop - h * 0.02f, u1, bodyTop + h * 0.005f, dark);
    pen.Ellipse(pen.cx, (bodyTop + band) * 0.5f, w * 0.035f, h * 0.03f, Palette::kVermillion);
  } else if (top == CubeTop::Antenna) {
    const float r = pen.Min() * 0.07f;
    pen.Seg(pen.cx, bodyTop - h * 0.02f, pen.cx, pen.y1 - r, std::max(2.0f, pen.unitPx * w * 0.06f), line);
    pen.Ellipse(pen.cx, pen.y1 - r, r, r, Palette::kVermillion);
  }
}

// The cube: a block in the character's colour with a face looking ahead (+x). Its detail names the body
// ("body:ball", "body:box" with square corners, "body:gem" with cut corners, "body:ghost" with a dome and a
// hem of three bumps; otherwise a rounded block), what sits on top (PaintCubeTop) and the face. All of it
// stays inside the look's box: a body with something on its head is lower by that much.
void PaintCube(const Pen& pen, const Look& look, const Color& tint) {
  Rgba fill = FillOf(look, tint), line = LineOf(look, tint);
  const LookDetail& face = look.detail;
  const CubeBody body = face.body;
  const CubeTop top = face.top;
  const float x0 = pen.x0, y0 = pen.y0, x1 = pen.x1, w = pen.w;
  const float bt = top == CubeTop::None ? pen.y1 : pen.y1 - pen.h * 0.22f;  // the body's top
  const float bh = bt - y0, m = std::min(w, bh);
  const float s = pen.stroke / pen.unitPx;  // the outline's width in local units
  Rgba light = Palette::Shade(fill, 0.3f);
  if (top == CubeTop::Ears) PaintCubeTop(pen, top, bt, fill, line);  // behind the head
  if (body == CubeBody::Ball) {
    const float cv = y0 + bh * 0.5f;
    pen.Ellipse(pen.cx, cv, w * 0.5f, bh * 0.5f, fill);
    if (s > 0) pen.EllipseRing(pen.cx, cv, w * 0.5f - s * 0.5f, bh * 0.5f - s * 0.5f, pen.stroke, line);
    pen.Ellipse(x0 + w * 0.3f, y0 + bh * 0.76f, w * 0.1f, bh * 0.06f, light);
  } else if (body == CubeBody::Box) {
    // Square corners, riveted: a machine.
    pen.Box(x0, y0, x1, bt, fill);
    if (s > 0) pen.BoxOutline(x0 + s * 0.5f, y0 + s * 0.5f, x1 - s * 0.5f, bt - s * 0.5f, pen.stroke, line);
    Rgba rivet = Palette::Shade(fill, -0.35f);
    const float q = m * 0.05f, in = m * 0.12f;
    for (float u : {x0 + in, x1 - in})
      for (float v : {y0 + in, bt - in}) pen.Box(u - q, v - q, u + q, v + q, rivet);
    pen.Box(x0 + in * 2, bt - bh * 0.16f, x1 - in * 2, bt - bh * 0.1f, light);
  } else if (body == CubeBody::Gem) {
    const float c = m * 0.3f;
    Pt pts[8] = {pen.At(x0 + c, y0), pen.At(x1 - c, y0), pen.At(x1, y0 + c), pen.At(x1, bt - c),
                 pen.At(x1 - c, bt), pen.At(x0 + c, bt), pen.At(x0, bt - c), pen.At(x0, y0 + c)};
    pen.canvas.ConvexPolygon(pts, 8, fill);
    // A lit facet across the upper left, so it reads as cut.
    pen.Tri(x0 + c, bt, x0, bt - c, x0 + w * 0.45f, bt - bh * 0.3f, light);
    if (s > 0) {
      Pt in[8];
      const float k = s * 0.5f, d = k * 0.4142f;  // the mitre of a 45-degree corner
      const float cu[8][2] = {{x0 + c + d, y0 + k}, {x1 - c - d, y0 + k}, {x1 - k, y0 + c + d}, {x1 - k, bt - c - d},
                              {x1 - c - d, bt - k}, {x0 + c + d, bt - k}, {x0 + k, bt - c - d}, {x0 + k, y0 + c + d}};
      for (int i = 0; i < 8; ++i) in[i] = pen.At(cu[i][0], cu[i][1]);
      pen.canvas.Outline(in, 8, pen.stroke, line);
    }
  } else if (body == CubeBody::Ghost) {
    // A dome over straight sides, the hem three bumps: the outline's colour, then the body inset in it.
    const float mid = y0 + bh * 0.5f, bump = std::min(w / 6, bh * 0.2f), br = w / 6;
    auto shape = [&](float in, Rgba c) {
      pen.Ellipse(pen.cx, mid, w * 0.5f - in, bt - mid - in, c);
      pen.Box(x0 + in, y0 + bump, x1 - in, mid, c);
      for (int i = 0; i < 3; ++i) pen.Ellipse(x0 + br * static_cast<float>(2 * i + 1), y0 + bump, br - in, bump - in, c);
    };
    shape(0, line);
    shape(std::max(s, 0.0f), fill);
    pen.Ellipse(x0 + w * 0.3f, y0 + bh * 0.8f, w * 0.1f, bh * 0.06f, light);
  } else {
    const float r = m * 0.18f;
    pen.RoundRect(x0, y0, x1, bt, r, fill, line, pen.stroke);
    pen.Box(x0 + r, bt - bh * 0.16f, x1 - r, bt - bh * 0.08f, light);
  }
  if (top != CubeTop::None && top != CubeTop::Ears) PaintCubeTop(pen, top, bt, fill, line);
  // The face sits in the upper right, so the middle of the cube shows its colour.
  Rgba ink = Palette::kInk;
  float eyeV = y0 + bh * 0.66f, e = m * 0.09f;
  float eye1 = x0 + w * 0.56f, eye2 = x0 + w * 0.82f;
  const float lpx = std::max(1.5f, pen.unitPx * bh * 0.05f);
  if (face.Has(LookWord::Dead)) {
    // Crossed eyes and an open mouth: the run is over, whatever the character's own face.
    float dpx = std::max(2.0f, pen.unitPx * bh * 0.06f);
    for (float ex : {eye1, eye2}) {
      pen.Seg(ex - e, eyeV - e, ex + e, eyeV + e, dpx, ink);
      pen.Seg(ex - e, eyeV + e, ex + e, eyeV - e, dpx, ink);
    }
    pen.Ellipse((eye1 + eye2) * 0.5f, y0 + bh * 0.36f, e * 1.1f, e * 0.9f, ink);
    return;
  }
  float mouthV = y0 + bh * 0.4f;
  const float mouthU = (eye1 + eye2) * 0.5f;
  if (face.Has(LookWord::Cool)) {
    // Shades: two dark lenses on a bar, and a level mouth.
    pen.Box(eye1 - e * 1.4f, eyeV - e * 1.2f, eye1 + e * 1.1f, eyeV + e * 1.0f, ink);
    pen.Box(eye2 - e * 1.1f, eyeV - e * 1.2f, eye2 + e * 1.4f, eyeV + e * 1.0f, ink);
    pen.Box(eye1 - e * 2.4f, eyeV + e * 0.4f, eye2 + e * 1.4f, eyeV + e * 1.0f, ink);
    pen.Box(eye1 - e * 0.6f, eyeV + e * 0.1f, eye1 - e * 0.1f, eyeV + e * 0.6f, Palette::WithAlpha(Palette::kWhite, 200));
    pen.Seg(eye1 - e * 0.3f, mouthV, eye2 + e * 0.3f, mouthV + e * 0.4f, lpx, ink);
    return;
  }
  if (face.Has(LookWord::Robot)) {
    pen.Box(eye1 - e, eyeV - e, eye1 + e, eyeV + e, ink);
    pen.Box(eye2 - e, eyeV - e, eye2 + e, eyeV + e, ink);
    pen.Box(eye1 - e * 0.5f, eyeV, eye1, eyeV + e * 0.5f, Palette::kSkyBlue);
    pen.Box(eye2 - e * 0.5f, eyeV, eye2, eyeV + e * 0.5f, Palette::kSkyBlue);
    // A grille for a mouth.
    pen.Box(eye1 - e, mouthV - e * 0.6f, eye2 + e, mouthV + e * 0.6f, ink);
    for (int i = 1; i < 4; ++i) {
      const float u = eye1 - e + (eye2 - eye1 + 2 * e) * static_cast<float>(i) / 4;
      pen.Box(u - e * 0.12f, mouthV - e * 0.6f, u + e * 0.12f, mouthV + e * 0.6f, Palette::Shade(fill, 0.2f));
    }
    return;
  }
  if (face.Has(LookWord::Boo)) {
    // Two tall dark eyes and a round "oh".
    for (float ex : {eye1, eye2}) {
      pen.Ellipse(ex, eyeV, e * 1.1f, e * 1.7f, ink);
      pen.Ellipse(ex + e * 0.35f, eyeV + e * 0.7f, e * 0.35f, e * 0.4f, Palette::kWhite);
    }
    pen.Ellipse(mouthU, y0 + bh * 0.34f, e * 0.8f, e * 1.0f, ink);
    return;
  }
  if (face.Has(LookWord::Calm) || face.Has(LookWord::Grin)) {
    // Eyes closed in two soft arcs: down for calm, up (laughing) for a grin.
    const float bend = face.Has(LookWord::Grin) ? 0.7f : -0.5f;
    for (float ex : {eye1, eye2}) {
      pen.Seg(ex - e * 1.1f, eyeV, ex, eyeV + e * bend, lpx, ink);
      pen.Seg(ex, eyeV + e * bend, ex + e * 1.1f, eyeV, lpx, ink);
    }
  } else {
    pen.Ellipse(eye1, eyeV, e, e * 1.25f, ink);
    pen.Ellipse(eye1 + e * 0.35f, eyeV + e * 0.45f, e * 0.35f, e * 0.35f, Palette::kWhite);
    if (face.Has(LookWord::Wink)) {
      pen.Seg(eye2 - e * 1.1f, eyeV, eye2 + e * 1.1f, eyeV, lpx, ink);
    } else {
      pen.Ellipse(eye2, eyeV, e, e * 1.25f, ink);
      pen.Ellipse(eye2 + e * 0.35f, eyeV + e * 0.45f, e * 0.35f, e * 0.35f, Palette::kWhite);
    }
  }
  if (face.Has(LookWord::Grin)) {
    // Wide open: a dark half-moon with a tongue.
    const float ru = (eye2 - eye1) * 0.5f + e, rv = e * 1.6f;
    Pt pts[10];
    for (int i = 0; i < 10; ++i) {
      const float a = kPi + kPi * static_cast<float>(i) / 9;
      pts[i] = pen.At(mouthU + ru * std::cos(a), mouthV + e * 0.8f + rv * std::sin(a));
    }
    pen.canvas.ConvexPolygon(pts, 10, ink);
    pen.Ellipse(mouthU, mouthV + e * 0.8f - rv * 0.62f, ru * 0.45f, rv * 0.3f, Palette::kVermillion);
  } else if (face.Has(LookWord::Cat)) {
    // A small nose, a mouth like a "w" and whiskers.
    pen.Tri(mouthU - e * 0.45f, mouthV + e * 0.9f, mouthU + e * 0.45f, mouthV + e * 0.9f, mouthU, mouthV + e * 0.35f,
            Palette::kReddishPurple);
    pen.Seg(mouthU, mouthV + e * 0.35f, mouthU - e * 0.7f, mouthV - e * 0.1f, lpx * 0.8f, ink);
    pen.Seg(mouthU, mouthV + e * 0.35f, mouthU + e * 0.7f, mouthV - e * 0.1f, lpx * 0.8f, ink);
    const float reach = std::min(e * 2.6f, x1 - s - (eye2 + e * 0.6f));
    for (float dv : {e * 1.3f, -e * 0.4f}) {
      pen.Seg(eye1 - e * 0.4f, mouthV + e * 0.45f, eye1 - e * 3.0f, mouthV + dv, lpx * 0.5f, ink);
      pen.Seg(eye2 + e * 0.6f, mouthV + e * 0.45f, eye2 + e * 0.6f + reach, mouthV + dv, lpx * 0.5f, ink);
    }
  } else {
    pen.Seg(eye1 - e * 0.5f, mouthV + e * 0.6f, mouthU, mouthV, lpx, ink);
    pen.Seg(mouthU, mouthV, eye2 + e * 0.5f, mouthV + e * 0.6f, lpx, ink);
  }
}
void PaintSun(const Pen& pen, const Look& look, const Color& tint, LookMotion m) {
  Rgba fill = FillOf(look, tint);
  float ru = pen.w * 0.5f, rv = pen.h * 0.5f;
  constexpr int kRays = 12;
  float spin = m.time * 0.2f;
  for (int i = 0; i < kRays; ++i) {
    float a = spin + 2 * kPi * static_cast<float>(i) / kRays, d = 0.09f;
    pen.Tri(pen.cx + std::cos(a - d) * ru * 0.62f, pen.cy + std::sin(a - d) * rv * 0.62f,
            pen.cx + std::cos(a + d) * ru * 0.62f, pen.cy + std::sin(a + d) * rv * 0.62f,
            pen.cx + std::cos(a) * ru * 0.92f, pen.cy + std::sin(a) * rv * 0.92f, fill);
  }
  pen.Ellipse(pen.cx, pen.cy, ru * 0.55f, rv * 0.55f, fill);
  pen.Ellipse(pen.cx - ru * 0.15f, pen.cy + rv * 0.15f, ru * 0.3f, rv * 0.3f, Palette::Shade(fill, 0.35f));
}

// The ground strip: earth with a band of grass on top and stones set in it every unit; with "hills",
// rolling hills in the distance instead.
void PaintGround(const Pen& pen, const Look& look, const Color& tint, LookMotion m) {
  Rgba fill = FillOf(look, tint), line = LineOf(look, tint);
  const float halfStroke = pen.stroke * 0.5f / pen.unitPx;  // in local units
  if (look.detail.Has(LookWord::Hills)) {
    // One hump per look, meeting the neighbour at the ends. Each step is the body and, if the look has
    // one, the outline along the crest, stacked without overlap, and steps off screen are skipped. (A lit
    // band under the crest cost a tenth of a frame's rasterising: its screen tiles take Mesa's slow path.)
    constexpr int kSteps = 12;  // each step costs the rasteriser more than the few pixels it saves
    // Both ends at the same height, so pieces laid end to end join without a step.
    auto crest = [&](float t) {
      return std::max(pen.y0, pen.y0 + pen.h * (0.55f + 0.45f * std::sin(t * 2 * kPi - kPi * 0.5f) *
                                                            (0.8f + 0.2f * std::sin(kPi * t))));
    };
    const float margin = pen.w / kSteps * pen.unitPx;
    float v0 = crest(0);
    for (int i = 0; i < kSteps; ++i) {
      // Steps close together where the crest bends most (the tops and the dips), wider on the slopes.
      auto spaced = [](int k) {
        float x = static_cast<float>(k) / kSteps;
        return x - 0.55f * std::sin(4 * kPi * x) / (4 * kPi);
      };
      float t0 = spaced(i), t1 = spaced(i + 1);
      float u0 = pen.x0 + pen.w * t0, u1 = pen.x0 + pen.w * t1;
      float v1 = crest(t1);
      const bool shows = pen.place.Shows(pen.At(u0, pen.y0), margin) || pen.place.Shows(pen.At(u1, pen.y0), margin);
      if (shows) {
        float l0 = std::max(pen.y0, v0 - halfStroke), l1 = std::max(pen.y0, v1 - halfStroke);
        // The body up to the lower end of the slope is upright (the fast path), the slope a thin wedge.
        float flat = std::min(l0, l1);
        pen.Box(u0, pen.y0, u1, flat, fill);
        // One triangle: a quad here would have two corners in one place.
        if (l0 < l1)
          pen.canvas.Triangle(pen.At(u0, l0), pen.At(u1, l0), pen.At(u1, l1), fill);
        else if (l1 < l0)
          pen.canvas.Triangle(pen.At(u0, l1), pen.At(u1, l1), pen.At(u0, l0), fill);
        if (pen.stroke > 0)
          pen.canvas.Quad(pen.At(u0, l0), pen.At(u1, l1), pen.At(u1, v1 + halfStroke), pen.At(u0, v0 + halfStroke), line);
      }
      v0 = v1;
    }
    return;
  }
  // Earth, then grass on top of it (not over it), the outline along the top, and stones set in the
  // earth every unit where they show.
  float grass = std::min(pen.h * 0.25f, 0.22f);
  Rgba top = Palette::Shade(fill, 0.25f), dark = Palette::Shade(fill, -0.22f);
  pen.Box(pen.x0, pen.y0, pen.x1, pen.y1 - grass, fill);
  pen.Box(pen.x0, pen.y1 - grass, pen.x1, pen.y1 - halfStroke, top);
  if (pen.stroke > 0) pen.Box(pen.x0, pen.y1 - halfStroke, pen.x1, pen.y1 + halfStroke, line);
  const float margin = 0.5f * pen.unitPx;
  for (float u = std::ceil(pen.x0); u < pen.x1; u += 1.0f) {
    float k = Hash01(m.seed, static_cast<uint32_t>(static_cast<int>(u) + 4096));
    float v = pen.y0 + (pen.h - grass) * (0.25f + 0.5f * k);
    if (!pen.place.Shows(pen.At(u + 0.3f, v), margin)) continue;
    pen.Ellipse(u + 0.3f, v, 0.16f, 0.09f, dark);
    pen.Tri(u, pen.y1 - grass, u + 0.25f, pen.y1 - grass, u + 0.12f, pen.y1 - grass * 1.6f, dark);
  }
}

// A breakable sheet: a bolted panel whose cracks grow with the damage its look declares.
void PaintSheet(const Pen& pen, const Look& look, const Color& tint, LookMotion m) {
  Rgba fill = FillOf(look, tint), line = LineOf(look, tint);
  // The frame as four bars round the lighter face, not a face laid over a full panel: the gears at
  // a sheet's ends put its tiles on Mesa's slow path, where every pixel drawn twice is paid twice.
  float in = pen.Min() * 0.14f;
  pen.Box(pen.x0, pen.y0, pen.x1, pen.y0 + in, fill);
  pen.Box(pen.x0, pen.y1 - in, pen.x1, pen.y1, fill);
  pen.Box(pen.x0, pen.y0 + in, pen.x0 + in, pen.y1 - in, fill);
  pen.Box(pen.x1 - in, pen.y0 + in, pen.x1, pen.y1 - in, fill);
  pen.Box(pen.x0 + in, pen.y0 + in, pen.x1 - in, pen.y1 - in, Palette::Shade(fill, 0.18f));
  Rgba bolt = Palette::Shade(fill, -0.4f);
  float b = in * 0.45f;
  // Bolts a few pixels across: square heads, which upright sheets keep on Mesa's fast path.
  for (float u : {pen.x0 + in * 0.5f, pen.x1 - in * 0.5f})
    for (float v : {pen.y0 + in * 0.5f, pen.y1 - in * 0.5f}) pen.Box(u - b * 0.9f, v - b * 0.9f, u + b * 0.9f, v + b * 0.9f, bolt);
  int cracks = std::clamp(look.detail.cracks.value_or(0), 0, 6);
  float px = std::max(1.5f, pen.unitPx * 0.035f);
  Rgba crack = Palette::kInk;
  for (int k = 0; k < cracks; ++k) {
    // Each crack runs in from a side edge in three short jags; its points come from the crack's own
    // number, so a sheet keeps the same cracks from frame to frame and more damage adds new ones.
    uint32_t c = static_cast<uint32_t>(k) * 31u + 7u;
    bool fromRight = k % 2 == 1;
    float u = fromRight ? pen.x1 : pen.x0;
    float v = pen.y0 + pen.h * (0.12f + 0.76f * Hash01(c, 1));
    float du = (fromRight ? -1.0f : 1.0f) * pen.w * 0.28f;
    for (int j = 0; j < 3; ++j) {
      float nu = u + du * (0.8f + 0.4f * Hash01(c, 2 + j));
      float nv = v + (Hash01(c, 6 + j) - 0.5f) * pen.w * 0.7f;
      pen.Seg(u, v, nu, nv, px * (1.4f - 0.3f * static_cast<float>(j)), crack);
      u = nu;
      v = nv;
    }
  }
  (void)m;
  if (pen.stroke > 0) pen.BoxOutline(pen.x0, pen.y0, pen.x1, pen.y1, pen.stroke, line);
}

// The boss: a heavy block with a glare, horns that grow in number with its level, and teeth.
void PaintBoss(const Pen& pen, const Look& look, const Color& tint, LookMotion m) {
  Rgba fill = FillOf(look, tint), line = LineOf(look, tint);
  int level = std::clamp(look.detail.level.value_or(1), 1, 6);
  float hornW = pen.w / static_cast<float>(level + 1);
  for (int i = 0; i < level; ++i) {
    float u = pen.x0 + hornW * (static_cast<float>(i) + 1.0f);
    pen.Tri(u - hornW * 0.35f, pen.y1 - pen.h * 0.05f, u + hornW * 0.35f, pen.y1 - pen.h * 0.05f, u,
            pen.y1 + pen.h * 0.22f, Palette::Shade(fill, -0.3f));
  }
  float r = pen.Min() * 0.2f;
  pen.RoundRect(pen.x0, pen.y0, pen.x1, pen.y1, r, fill, line, pen.stroke);
  // Level stripes across the belly, one per level.
  Rgba band = Palette::Shade(fill, -0.18f);
  for (int i = 0; i < level; ++i) {
    float v = pen.y0 + pen.h * (0.12f + 0.07f * static_cast<float>(i));
    pen.Box(pen.x0 + r, v, pen.x1 - r, v + pen.h * 0.035f, band);
  }
  // Eyes look left, toward the cube; the brows slant down to the middle.
  float e = pen.Min() * 0.11f, eyeV = pen.y0 + pen.h * 0.62f;
  float eye1 = pen.x0 + pen.w * 0.3f, eye2 = pen.x0 + pen.w * 0.66f;
  float blink = std::fmod(m.time + Hash01(m.seed, 3) * 4.0f, 4.0f) < 0.12f ? 0.2f : 1.0f;
  pen.Ellipse(eye1, eyeV, e * 1.3f, e * 1.3f * blink, Palette::kWhite);
  pen.Ellipse(eye2, eyeV, e * 1.3f, e * 1.3f * blink, Palette::kWhite);
  pen.Ellipse(eye1 - e * 0.5f, eyeV, e * 0.6f, e * 0.6f * blink, Palette::kInk);
  pen.Ellipse(eye2 - e * 0.5f, eyeV, e * 0.6f, e * 0.6f * blink, Palette::kInk);
  float bpx = std::max(2.0f, pen.unitPx * pen.h * 0.06f);
  pen.Seg(eye1 - e * 1.5f, eyeV + e * 2.0f, eye1 + e * 1.3f, eyeV + e * 1.2f, bpx, Palette::kInk);
  pen.Seg(eye2 - e * 1.3f, eyeV + e * 1.2f, eye2 + e * 1.5f, eyeV + e * 2.0f, bpx, Palette::kInk);
  float mouthV = pen.y0 + pen.h * 0.33f;
  pen.Box(pen.x0 + pen.w * 0.25f, mouthV - pen.h * 0.06f, pen.x1 - pen.w * 0.25f, mouthV + pen.h * 0.06f, Palette::kInk);
  for (int i = 0; i < 4; ++i) {
    float u = pen.x0 + pen.w * (0.27f + 0.12f * static_cast<float>(i));
    pen.Tri(u, mouthV + pen.h * 0.06f, u + pen.w * 0.08f, mouthV + pen.h * 0.06f, u + pen.w * 0.04f, mouthV,
            Palette::kWhite);
  }
}

// A power-up badge: a round token with its own symbol, so it never reads as an angular hazard.
void PaintIcon(const Pen& pen, const Look& look, const Color& tint, LookMotion m) {
  Rgba fill = FillOf(look, tint), line = LineOf(look, tint);
  float ru = pen.w * 0.5f, rv = pen.h * 0.5f;
  float glow = 0.5f + 0.5f * std::sin(m.time * 3.0f + Hash01(m.seed, 5) * 6.0f);
  pen.Ellipse(pen.cx, pen.cy, ru * (1.0f + 0.08f * glow), rv * (1.0f + 0.08f * glow),
              Palette::WithAlpha(fill, static_cast<uint8_t>(70 + 50 * glow)));
  pen.Ellipse(pen.cx, pen.cy, ru * 0.86f, rv * 0.86f, fill);
  if (pen.stroke > 0) pen.EllipseRing(pen.cx, pen.cy, ru * 0.86f, rv * 0.86f, pen.stroke, line);
  Rgba ink = Palette::kWhite;
  Rgba edge = Palette::kInk;
  const LookDetail& kind = look.detail;
  float s = std::min(ru, rv) * 0.55f, px = std::max(2.0f, pen.unitPx * s * 0.22f);
  float cx = pen.cx, cy = pen.cy;
  if (kind.Has(LookWord::Slow)) {
    // An hourglass.
    pen.Tri(cx - s, cy + s, cx + s, cy + s, cx, cy, ink);
    pen.Tri(cx - s * 0.6f, cy - s, cx + s * 0.6f, cy - s, cx, cy, ink);
    pen.Seg(cx - s, cy + s, cx + s, cy + s, px * 0.6f, edge);
    pen.Seg(cx - s, cy - s, cx + s, cy - s, px * 0.6f, edge);
  } else if (kind.Has(LookWord::Super)) {
    // A lightning bolt.
    pen.Tri(cx + s * 0.2f, cy + s, cx - s * 0.6f, cy - s * 0.1f, cx + s * 0.05f, cy - s * 0.1f, ink);
    pen.Tri(cx - s * 0.05f, cy + s * 0.1f, cx + s * 0.6f, cy + s * 0.1f, cx - s * 0.2f, cy - s, ink);
  } else if (kind.Has(LookWord::Glasses)) {
    pen.EllipseRing(cx - s * 0.5f, cy, s * 0.42f, s * 0.36f, px, ink);
    pen.EllipseRing(cx + s * 0.5f, cy, s * 0.42f, s * 0.36f, px, ink);
    pen.Seg(cx - s * 0.1f, cy + s * 0.1f, cx + s * 0.1f, cy + s * 0.1f, px, ink);
  } else if (kind.Has(LookWord::Magnet)) {
    // A horseshoe magnet: a thick arc with light tips.
    for (int i = 0; i < 10; ++i) {
      float a0 = kPi + kPi * static_cast<float>(i) / 10.0f, a1 = kPi + kPi * static_cast<float>(i + 1) / 10.0f;
      pen.Seg(cx + std::cos(a0) * s * 0.7f, cy + std::sin(a0) * s * 0.7f + s * 0.2f, cx + std::cos(a1) * s * 0.7f,
              cy + std::sin(a1) * s * 0.7f + s * 0.2f, px * 1.5f, ink);
    }
    pen.Box(cx - s * 0.7f - px / pen.unitPx * 0.75f, cy + s * 0.2f, cx - s * 0.7f + px / pen.unitPx * 0.75f, cy + s, ink);
    pen.Box(cx + s * 0.7f - px / pen.unitPx * 0.75f, cy + s * 0.2f, cx + s * 0.7f + px / pen.unitPx * 0.75f, cy + s, ink);
    pen.Box(cx - s * 0.7f - px / pen.unitPx * 0.75f, cy + s * 0.75f, cx - s * 0.7f + px / pen.unitPx * 0.75f, cy + s, edge);
    pen.Box(cx + s * 0.7f - px / pen.unitPx * 0.75f, cy + s * 0.75f, cx + s * 0.7f + px / pen.unitPx * 0.75f, cy + s, edge);
  } else if (kind.Has(LookWord::Coin)) {
    // "x2" in the tiny font, centred on the badge: a smaller times sign, then a clear gap before the 2,
    // in whole pixels so the two glyphs never run together.
    float fontPx = std::max(1.0f, std::floor(s * pen.unitPx / 4.0f));
    float timesPx = std::max(1.0f, std::floor(fontPx * 0.7f)), gap = std::max(2.0f, std::floor(fontPx * 1.5f));
    float w = BitmapFont::kGlyphWidth * (timesPx + fontPx) + gap;
    Pt c = pen.At(cx, cy);
    float left = std::floor(c.x - w * 0.5f);
    BitmapFont::Draw(pen.canvas, "X", left, std::floor(c.y - BitmapFont::Height(timesPx) * 0.5f + fontPx * 0.5f),
                     timesPx, edge);
    BitmapFont::Draw(pen.canvas, "2", left + BitmapFont::kGlyphWidth * timesPx + gap,
                     std::floor(c.y - BitmapFont::Height(fontPx) * 0.5f), fontPx, edge);
  } else {
    pen.Ellipse(cx, cy, s * 0.4f, s * 0.4f, ink);
  }
}

}  // namespace

LookPlacement FittedPlacement(const Look& look, Pt centre, float px) {
  const float unit = px / std::max(look.size.x, look.size.y);
  LookPlacement place;
  place.origin = {centre.x + (look.pivot.x - 0.5f) * look.size.x * unit,
                  centre.y - (look.pivot.y - 0.5f) * look.size.y * unit};
  place.ax = {unit, 0};
  place.ay = {0, -unit};
  place.pixelsPerUnit = unit;
  return place;
}

void PaintLook(Canvas& canvas, const Look& look, const LookPlacement& place, const Color& tint, LookMotion motion) {
  Pen pen(canvas, look, place);
  switch (look.shape) {
    case LookShape::Rect: return PaintRect(pen, look, tint, motion, Corners::Square);
    case LookShape::RoundRect:
    case LookShape::Bar: return PaintRect(pen, look, tint, motion, Corners::Round);
    case LookShape::Circle: return PaintCircle(pen, look, tint, motion);
    case LookShape::Diamond: return PaintDiamond(pen, look, tint, motion);
    case LookShape::Gear: return PaintGear(pen, look, tint);
    case LookShape::Chain: return PaintChain(pen, look, tint);
    case LookShape::Cube: return PaintCube(pen, look, tint);
    case LookShape::Sun: return PaintSun(pen, look, tint, motion);
    case LookShape::Ground: return PaintGround(pen, look, tint, motion);
    case LookShape::Sheet: return PaintSheet(pen, look, tint, motion);
    case LookShape::Boss: return PaintBoss(pen, look, tint, motion);
    case LookShape::Icon: return PaintIcon(pen, look, tint, motion);
  }
}

}  // namespace Pellmora

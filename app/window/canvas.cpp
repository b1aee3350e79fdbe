/*
 * Shapes are broken into coloured triangles in one vertex list, with batches marking the runs that
 * share a kind, in drawing order. Most shapes go through Triangle, which picks the kind from the
 * colour's alpha; Clear and FillRect open batches of their own. Vertex counts into the last batch,
 * so Begin has to come before it. Reset empties both lists for a new frame.
 */
#include "app/window/canvas.h"

#include <cmath>
#include <cstdint>

namespace Pellmora {

namespace {
constexpr std::size_t kVertices = 1 << 16;  // a busy frame is well under this
constexpr std::size_t kBatches = 256;
constexpr float kTau = 6.28318530718f;
}  // namespace

Canvas::Canvas() {
  vertices.reserve(kVertices);
  batches.reserve(kBatches);
}

void Canvas::Reset() {
  vertices.clear();
  batches.clear();
}

// Neighbours of one kind share a batch: three opaque triangles in a row give one batch of 9
// vertices. Opaque, blended, opaque gives three batches, because merging the outer two would
// change what covers what. A BlendedRect or Clear is never joined to the one before.
void Canvas::Begin(DrawBatch::Kind kind) {
  if (!batches.empty() && batches.back().kind == kind && kind != DrawBatch::Kind::BlendedRect &&
      kind != DrawBatch::Kind::Clear)
    return;
  DrawBatch b;
  b.kind = kind;
  b.first = static_cast<uint32_t>(vertices.size());
  batches.push_back(b);
}

void Canvas::Vertex(Pt p, Rgba c) {
  vertices.push_back(DrawVertex{p.x, p.y, c, 0, 0});
  ++batches.back().count;
}

// Alpha 0 adds nothing at all, and only alpha 255 may skip blending.
void Canvas::Triangle(Pt a, Pt b, Pt c, Rgba color) {
  if (color.a == 0) return;
  Begin(color.a == 255 ? DrawBatch::Kind::Opaque : DrawBatch::Kind::Blended);
  Vertex(a, color);
  Vertex(b, color);
  Vertex(c, color);
}

// The corners go in order around the shape, which is split along the diagonal from a to c.
void Canvas::Quad(Pt a, Pt b, Pt c, Pt d, Rgba color) {
  Triangle(a, b, c, color);
  Triangle(a, c, d, color);
}

void Canvas::Rect(float x, float y, float w, float h, Rgba color) {
  if (color.a == 0) return;
  // A large translucent rectangle gets its own batch: 30 by 20 covers 600 and does, while 20 by 20
  // is exactly 400 and stays among the ordinary blended triangles.
  if (color.a != 255 && w * h > 400) {
    FillRect(x, y, w, h, color);
    return;
  }
  Quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, color);
}

void Canvas::Clear(Rgba color) {
  Begin(DrawBatch::Kind::Clear);
  batches.back().clear = {color.r, color.g, color.b, 255};
}

// Its own batch of two triangles, so a back end may fill it as one rectangle.
void Canvas::FillRect(float x, float y, float w, float h, Rgba color) {
  Begin(DrawBatch::Kind::BlendedRect);
  Vertex({x, y}, color);
  Vertex({x + w, y}, color);
  Vertex({x + w, y + h}, color);
  Vertex({x, y}, color);
  Vertex({x + w, y + h}, color);
  Vertex({x, y + h}, color);
}

void Canvas::VerticalGradient(float x, float y, float w, float h, Rgba top, Rgba bottom, int bands) {
  if (bands < 1) bands = 1;
  float bandH = h / static_cast<float>(bands);
  for (int i = 0; i < bands; ++i) {
    // Dividing by bands - 1 makes the first band exactly `top` and the last exactly `bottom`: five
    // bands from 0 to 200 give 0, 50, 100, 150, 200. A single band takes `top` and avoids dividing
    // by zero.
    float t = bands > 1 ? static_cast<float>(i) / static_cast<float>(bands - 1) : 0.0f;
    auto mix = [t](uint8_t a, uint8_t b) {
      return static_cast<uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t + 0.5f);
    };
    // The bands have to be opaque, or their overlaps would show as blended stripes.
    Rgba c{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255};
    // Each band overlaps the next by a pixel so no seam shows when the window is scaled.
    Quad({x, y + bandH * static_cast<float>(i)}, {x + w, y + bandH * static_cast<float>(i)},
         {x + w, y + bandH * static_cast<float>(i + 1) + 1}, {x, y + bandH * static_cast<float>(i + 1) + 1}, c);
  }
}

// A fan from the first point, which fills correctly only when the shape is convex. Five points
// give three triangles; fewer than three give none.
void Canvas::ConvexPolygon(const Pt* points, int count, Rgba color) {
  for (int i = 1; i + 1 < count; ++i) Triangle(points[0], points[i], points[i + 1], color);
}

void Canvas::Outline(const Pt* points, int count, float width, Rgba color) {
  // The modulo closes the shape: with four points, the last line runs from point 3 to point 0.
  for (int i = 0; i < count; ++i) Line(points[i], points[(i + 1) % count], width, color);
  // Round the joints so thick outlines have no notches at the corners.
  if (width > 2.5f)
    for (int i = 0; i < count; ++i) Circle(points[i], width * 0.5f, color);
}

void Canvas::Line(Pt a, Pt b, float width, Rgba color) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float len = std::sqrt(dx * dx + dy * dy);
  // A line this short has no usable direction, and a zero length would divide by zero below.
  if (len < 1e-4f) return;
  // The line's normal, scaled to half the width: from (0, 0) to (10, 0) at width 4 it is (0, 2),
  // so the quad spans y from -2 to 2.
  Pt n{-dy / len * width * 0.5f, dx / len * width * 0.5f};
  Quad(a + n, b + n, b - n, a - n, color);
}

// Every triangle costs the rasteriser set-up time however small it is: a big cloud needs no more than 24.
int Canvas::CircleSegments(float radius) {
  // Radius 10 gives 3 + 8 = 11 segments, radius 50 gives 23, and from about 54 the cap of 24
  // holds.
  int n = static_cast<int>(radius * 0.3f) + 8;
  return n > 24 ? 24 : n;
}

void Canvas::Circle(Pt centre, float radius, Rgba color) {
  if (radius <= 0) return;
  int n = CircleSegments(radius);
  Pt prev{centre.x + radius, centre.y};
  for (int i = 1; i <= n; ++i) {
    float a = kTau * static_cast<float>(i) / static_cast<float>(n);
    Pt p{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
    Triangle(centre, prev, p, color);
    prev = p;
  }
}

// The radius runs along the middle of the band: radius 10 and width 4 cover 8 to 12. When the
// width is more than twice the radius, the inner edge is held at 0 and the ring becomes a filled
// disc.
void Canvas::Ring(Pt centre, float radius, float width, Rgba color) {
  if (radius <= 0 || width <= 0) return;
  int n = CircleSegments(radius);
  float r0 = radius - width * 0.5f, r1 = radius + width * 0.5f;
  if (r0 < 0) r0 = 0;
  for (int i = 0; i < n; ++i) {
    float a0 = kTau * static_cast<float>(i) / static_cast<float>(n);
    float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(n);
    float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
    Quad({centre.x + r0 * c0, centre.y + r0 * s0}, {centre.x + r1 * c0, centre.y + r1 * s0},
         {centre.x + r1 * c1, centre.y + r1 * s1}, {centre.x + r0 * c1, centre.y + r0 * s1}, color);
  }
}

}  // namespace Pellmora

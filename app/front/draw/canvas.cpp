#include "app/front/draw/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Pellmora {

namespace {
constexpr std::size_t kVertices = 1 << 16;  // a busy frame is well under this
constexpr std::size_t kBatches = 256;
constexpr float kTau = 6.28318530718f;
}  // namespace

Canvas::Canvas(float width, float height) : shown{width, height} {
  vertices.reserve(kVertices);
  batches.reserve(kBatches);
}

void Canvas::Reset() {
  vertices.clear();
  batches.clear();
  textsUsed = 0;
  backdropUsed = false;
}

DrawList Canvas::List() const {
  DrawList list{vertices.data(), vertices.size(), batches.data(), batches.size()};
  if (backdropUsed) {
    list.backdrop = &backdrop;
    list.generation = backdropGeneration;
  }
  return list;
}

void Canvas::KeepBackdrops(bool on) {
  keepsBackdrops = on;
  if (on) {
    backdropVertices.reserve(kVertices);
    backdropBatches.reserve(kBatches);
  }
}

void Canvas::BeginBackdrop() {
  std::swap(vertices, backdropVertices);
  std::swap(batches, backdropBatches);
  vertices.clear();
  batches.clear();
}

void Canvas::EndBackdrop() {
  std::swap(vertices, backdropVertices);
  std::swap(batches, backdropBatches);
  backdrop = {backdropVertices.data(), backdropVertices.size(), backdropBatches.data(), backdropBatches.size()};
  ++backdropGeneration;
  UseBackdrop();
}

// Counted as the one opaque quad over the picture that a back end puts it up with.
void Canvas::UseBackdrop() {
  backdropUsed = backdropGeneration > 0;
  if (!backdropUsed) return;
  ++counts.batches;
  counts.opaqueTriangles += 2;
  CountShownRect(0, 0, shown.x, shown.y);
}

void Canvas::NoteText(std::string_view text) {
  if (textsUsed + text.size() + 1 > texts.size()) return;
  std::copy(text.begin(), text.end(), texts.begin() + static_cast<std::ptrdiff_t>(textsUsed));
  textsUsed += text.size();
  texts[textsUsed++] = '\n';
}

void Canvas::CountShownRect(float x, float y, float w, float h) {
  if (!countsPixels) return;
  const double across = std::min(x + w, shown.x) - std::max(x, 0.0f);
  const double down = std::min(y + h, shown.y) - std::max(y, 0.0f);
  if (across > 0 && down > 0) counts.pixels += across * down;
}

// The area of a triangle's part inside the shown picture, for the counts: the rasteriser fills no more.
double Canvas::ShownArea(Pt a, Pt b, Pt c) const {
  auto in = [this](Pt p) { return p.x >= 0 && p.x <= shown.x && p.y >= 0 && p.y <= shown.y; };
  if (in(a) && in(b) && in(c))  // the common case, and cheap
    return std::fabs(static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(c.x - a.x) * (b.y - a.y)) * 0.5;
  Pt poly[9] = {a, b, c}, next[9];
  int n = 3;
  // Cut by each edge of the picture in turn: x >= 0, x <= w, y >= 0, y <= h.
  for (int edge = 0; edge < 4 && n > 0; ++edge) {
    auto inside = [&](Pt p) {
      switch (edge) {
        case 0: return p.x >= 0;
        case 1: return p.x <= shown.x;
        case 2: return p.y >= 0;
        default: return p.y <= shown.y;
      }
    };
    auto cross = [&](Pt p, Pt q) {
      float t = edge == 0 ? p.x / (p.x - q.x)
                : edge == 1 ? (p.x - shown.x) / (p.x - q.x)
                : edge == 2 ? p.y / (p.y - q.y)
                            : (p.y - shown.y) / (p.y - q.y);
      return p + (q - p) * t;
    };
    int m = 0;
    for (int i = 0; i < n; ++i) {
      Pt p = poly[i], q = poly[(i + 1) % n];
      bool pin = inside(p), qin = inside(q);
      if (pin) next[m++] = p;
      if (pin != qin) next[m++] = cross(p, q);
    }
    n = m;
    for (int i = 0; i < n; ++i) poly[i] = next[i];
  }
  double twice = 0;
  for (int i = 0; i < n; ++i) {
    Pt p = poly[i], q = poly[(i + 1) % n];
    twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return std::fabs(twice) * 0.5;
}

void Canvas::Begin(DrawBatch::Kind kind) {
  if (!batches.empty() && batches.back().kind == kind && kind != DrawBatch::Kind::BlendedRect &&
      kind != DrawBatch::Kind::Clear)
    return;
  DrawBatch b;
  b.kind = kind;
  b.first = static_cast<uint32_t>(vertices.size());
  batches.push_back(b);
  ++counts.batches;
}

void Canvas::Vertex(Pt p, Rgba c) {
  vertices.push_back(DrawVertex{p.x, p.y, c, 0, 0});
  ++batches.back().count;
}

// Wholly beyond one edge of the picture a triangle shows nothing, and the rasteriser would still set it
// up (the sun's rays, a ring far wider than the view). A rectangle's two triangles go or stay together.
bool Canvas::OffPicture(Pt a, Pt b, Pt c) const {
  return (a.x < 0 && b.x < 0 && c.x < 0) || (a.y < 0 && b.y < 0 && c.y < 0) ||
         (a.x > shown.x && b.x > shown.x && c.x > shown.x) || (a.y > shown.y && b.y > shown.y && c.y > shown.y);
}

void Canvas::Triangle(Pt a, Pt b, Pt c, Rgba color) {
  if (pointScale != 1) {
    a = a * pointScale;
    b = b * pointScale;
    c = c * pointScale;
  }
  if (color.a == 0 || OffPicture(a, b, c)) return;
  Begin(color.a == 255 ? DrawBatch::Kind::Opaque : DrawBatch::Kind::Blended);
  ++(color.a == 255 ? counts.opaqueTriangles : counts.blendedTriangles);
  if (countsPixels) counts.pixels += ShownArea(a, b, c);
  Vertex(a, color);
  Vertex(b, color);
  Vertex(c, color);
}

void Canvas::Quad(Pt a, Pt b, Pt c, Pt d, Rgba color) {
  Triangle(a, b, c, color);
  Triangle(a, c, d, color);
}

void Canvas::Rect(float x, float y, float w, float h, Rgba color) {
  if (color.a == 0 || w <= 0 || h <= 0) return;
  if (fillsRects && color.a != 255 && w * h > 400) {
    FillRect(x * pointScale, y * pointScale, w * pointScale, h * pointScale, color);
    return;
  }
  Quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, color);
}

void Canvas::Clear(Rgba color) {
  Begin(DrawBatch::Kind::Clear);
  batches.back().clear = {color.r, color.g, color.b, 255};
  CountShownRect(0, 0, shown.x, shown.y);
}

// Its own batch of two triangles, so a back end may fill it as one rectangle.
void Canvas::FillRect(float x, float y, float w, float h, Rgba color) {
  Begin(DrawBatch::Kind::BlendedRect);
  batches.back().rect = {x, y, w, h};
  CountShownRect(x, y, w, h);
  Vertex({x, y}, color);
  Vertex({x + w, y}, color);
  Vertex({x + w, y + h}, color);
  Vertex({x, y}, color);
  Vertex({x + w, y + h}, color);
  Vertex({x, y + h}, color);
}

void Canvas::VerticalGradient(float x, float y, float w, float h, Rgba top, Rgba bottom) {
  top.a = bottom.a = 255;
  x *= pointScale;
  y *= pointScale;
  w *= pointScale;
  h *= pointScale;
  Begin(DrawBatch::Kind::Opaque);
  counts.opaqueTriangles += 2;
  CountShownRect(x, y, w, h);
  Vertex({x, y}, top);
  Vertex({x + w, y}, top);
  Vertex({x + w, y + h}, bottom);
  Vertex({x, y}, top);
  Vertex({x + w, y + h}, bottom);
  Vertex({x, y + h}, bottom);
}

void Canvas::ConvexPolygon(const Pt* points, int count, Rgba color) {
  for (int i = 1; i + 1 < count; ++i) Triangle(points[0], points[i], points[i + 1], color);
}

void Canvas::Outline(const Pt* points, int count, float width, Rgba color) {
  if (count < 2 || width <= 0 || color.a == 0) return;
  if (count == 4) {
    // An upright rectangle's outline is four upright bars, which Mesa fills as rectangles (see Rect).
    float x0 = std::min(points[0].x, points[2].x), x1 = std::max(points[0].x, points[2].x);
    float y0 = std::min(points[0].y, points[2].y), y1 = std::max(points[0].y, points[2].y);
    auto corner = [&](Pt p) { return (p.x == x0 || p.x == x1) && (p.y == y0 || p.y == y1); };
    bool upright = corner(points[0]) && corner(points[1]) && corner(points[2]) && corner(points[3]) &&
                   (points[0].x == points[1].x) != (points[0].y == points[1].y);
    if (upright) {
      const float h = width * 0.5f;
      Rect(x0 - h, y0 - h, x1 - x0 + width, width, color);
      Rect(x0 - h, y1 - h, x1 - x0 + width, width, color);
      Rect(x0 - h, y0 + h, width, y1 - y0 - width, color);
      Rect(x1 - h, y0 + h, width, y1 - y0 - width, color);
      return;
    }
  }
  constexpr int kMax = 128;
  if (count > kMax) count = kMax;
  // Outward unit normals of the edges, whichever way the points run; a repeated point takes its
  // neighbour's edge.
  float area2 = 0;
  for (int i = 0; i < count; ++i) {
    Pt a = points[i], b = points[(i + 1) % count];
    area2 += a.x * b.y - b.x * a.y;
  }
  const float side = area2 >= 0 ? 1.0f : -1.0f;
  Pt normal[kMax];
  int valid = -1;
  for (int i = 0; i < count; ++i) {
    Pt d = points[(i + 1) % count] - points[i];
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len > 1e-4f) {
      normal[i] = Pt{d.y / len, -d.x / len} * side;
      valid = i;
    } else {
      normal[i] = Pt{0, 0};
    }
  }
  if (valid < 0) return;
  for (int k = 0; k < count; ++k) {  // fill the gaps left by repeated points from the edge before
    int i = (valid + 1 + k) % count;
    if (normal[i].x == 0 && normal[i].y == 0) normal[i] = normal[(i + count - 1) % count];
  }
  const float half = width * 0.5f;
  Pt outer[kMax], inner[kMax];
  for (int i = 0; i < count; ++i) {
    Pt n0 = normal[(i + count - 1) % count], n1 = normal[i];
    Pt m = n0 + n1;
    float mlen = std::sqrt(m.x * m.x + m.y * m.y);
    m = mlen > 1e-4f ? m * (1.0f / mlen) : n1;
    // The mitre grows as the corner sharpens; past three half widths it would spike, so it stops there.
    float cosHalf = m.x * n1.x + m.y * n1.y;
    float reach = half / std::max(cosHalf, 1.0f / 3.0f);
    outer[i] = points[i] + m * reach;
    inner[i] = points[i] - m * reach;
  }
  for (int i = 0; i < count; ++i) {
    int j = (i + 1) % count;
    Quad(outer[i], outer[j], inner[j], inner[i], color);
  }
}

void Canvas::Line(Pt a, Pt b, float width, Rgba color) {
  // Level or upright, it is a rectangle, which Mesa fills on its fast path (see Rect).
  if ((a.y == b.y) != (a.x == b.x)) {
    const float h = width * 0.5f;
    if (a.y == b.y)
      Rect(std::min(a.x, b.x), a.y - h, std::fabs(b.x - a.x), width, color);
    else
      Rect(a.x - h, std::min(a.y, b.y), width, std::fabs(b.y - a.y), color);
    return;
  }
  float dx = b.x - a.x, dy = b.y - a.y;
  float len = std::sqrt(dx * dx + dy * dy);
  if (len < 1e-4f) return;
  Pt n{-dy / len * width * 0.5f, dx / len * width * 0.5f};
  Quad(a + n, b + n, b - n, a - n, color);
}

// Every triangle costs the rasteriser set-up time however small it is, so a circle gets as many sides as
// keep its edge within three quarters of a pixel of the true circle, and never more than the cap.
int Canvas::CircleSegments(float radius) {
  constexpr float kPi = 3.14159265359f, kError = 0.75f;
  if (radius <= kError * 2) return 6;
  int n = static_cast<int>(std::ceil(kPi / std::acos(1.0f - kError / radius)));
  return std::clamp(n, 6, kMaxCircleSegments);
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

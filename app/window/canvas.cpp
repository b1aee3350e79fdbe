#include "app/window/canvas.h"

#include <cmath>
#include <cstdint>

namespace Pellmora {

namespace {
constexpr std::size_t kBatch = 1 << 16;  // vertices per renderer call; a busy frame is well under this
constexpr float kTau = 6.28318530718f;
}  // namespace

Canvas::Canvas(SDL_Renderer* renderer) : renderer(renderer) { vertices.reserve(kBatch); }

void Canvas::Begin(SDL_Color c, std::size_t more) {
  bool blend = c.a != 255;
  if (blend != blending || vertices.size() + more > kBatch) Flush();
  blending = blend;
}

void Canvas::Vertex(Pt p, SDL_Color c) { vertices.push_back(SDL_Vertex{{p.x, p.y}, c, {0, 0}}); }

void Canvas::Triangle(Pt a, Pt b, Pt c, SDL_Color color) {
  if (color.a == 0) return;
  Begin(color, 3);
  ++(color.a == 255 ? counts.opaqueTriangles : counts.blendedTriangles);
  counts.pixels += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
  Vertex(a, color);
  Vertex(b, color);
  Vertex(c, color);
}

void Canvas::Quad(Pt a, Pt b, Pt c, Pt d, SDL_Color color) {
  Triangle(a, b, c, color);
  Triangle(a, c, d, color);
}

void Canvas::Rect(float x, float y, float w, float h, SDL_Color color) {
  if (color.a == 0) return;
  if (color.a != 255 && w * h > 400) {
    FillRect(x, y, w, h, color);
    return;
  }
  Quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, color);
}

void Canvas::Clear(SDL_Color color) {
  Flush();
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, 255);
  SDL_RenderClear(renderer);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0) counts.pixels += static_cast<double>(w) * h;
  ++counts.batches;
}

void Canvas::FillRect(float x, float y, float w, float h, SDL_Color color) {
  Flush();
  SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  SDL_FRect r{x, y, w, h};
  SDL_RenderFillRectF(renderer, &r);
  counts.pixels += static_cast<double>(w) * h;
  ++counts.batches;
}

void Canvas::VerticalGradient(float x, float y, float w, float h, SDL_Color top, SDL_Color bottom, int bands) {
  if (bands < 1) bands = 1;
  float bandH = h / static_cast<float>(bands);
  for (int i = 0; i < bands; ++i) {
    float t = bands > 1 ? static_cast<float>(i) / static_cast<float>(bands - 1) : 0.0f;
    auto mix = [t](Uint8 a, Uint8 b) {
      return static_cast<Uint8>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t + 0.5f);
    };
    SDL_Color c{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255};
    // Each band overlaps the next by a pixel so no seam shows when the window is scaled.
    Quad({x, y + bandH * static_cast<float>(i)}, {x + w, y + bandH * static_cast<float>(i)},
         {x + w, y + bandH * static_cast<float>(i + 1) + 1}, {x, y + bandH * static_cast<float>(i + 1) + 1}, c);
  }
}

void Canvas::ConvexPolygon(const Pt* points, int count, SDL_Color color) {
  for (int i = 1; i + 1 < count; ++i) Triangle(points[0], points[i], points[i + 1], color);
}

void Canvas::Outline(const Pt* points, int count, float width, SDL_Color color) {
  for (int i = 0; i < count; ++i) Line(points[i], points[(i + 1) % count], width, color);
  // Round the joints so thick outlines have no notches at the corners.
  if (width > 2.5f)
    for (int i = 0; i < count; ++i) Circle(points[i], width * 0.5f, color);
}

void Canvas::Line(Pt a, Pt b, float width, SDL_Color color) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float len = std::sqrt(dx * dx + dy * dy);
  if (len < 1e-4f) return;
  Pt n{-dy / len * width * 0.5f, dx / len * width * 0.5f};
  Quad(a + n, b + n, b - n, a - n, color);
}

// Every triangle costs the rasteriser set-up time however small it is: a big cloud needs no more than 24.
int Canvas::CircleSegments(float radius) {
  int n = static_cast<int>(radius * 0.3f) + 8;
  return n > 24 ? 24 : n;
}

void Canvas::Circle(Pt centre, float radius, SDL_Color color) {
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

void Canvas::Ring(Pt centre, float radius, float width, SDL_Color color) {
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

void Canvas::Flush() {
  if (vertices.empty()) return;
  SDL_SetRenderDrawBlendMode(renderer, blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
  vertices.clear();
  ++counts.batches;
}

}  // namespace Pellmora

#pragma once
// Untextured triangles in the window's logical pixels, gathered for a frame into a draw list that a back
// end submits: SDL_RenderGeometry on the desktop (app/window/sdl_drawing.*), WebGL in the browser. Every
// shape the front end draws is made of these, so all art lives in code, and none of it knows the back end.
// Opaque and see-through triangles go in separate batches: the software renderer (no GPU, the dummy
// driver) fills opaque ones directly but blends each see-through one through a scratch surface, so a
// run of opaque shapes must not pay for blending. Large see-through rectangles (shades over the scene,
// drop shadows) are batches of their own, which the desktop fills with the renderer's own rectangle fill,
// which blends cheaply everywhere.
// (Under Xvfb with Mesa, sharing one blended batch for both kinds cut the batches from 13 to 8 a frame
// but cost more CPU: there too it is the pixels blended, not the calls, that count.)

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Pellmora {

// A colour as the back ends take it: 8 bits a channel, straight (not premultiplied) alpha.
struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

// A corner of a triangle. The layout is SDL_Vertex's (position, colour, an unused texture point), so the
// desktop submits the list as it is; WebGL reads position and colour from it with a 20-byte stride.
struct DrawVertex {
  float x = 0, y = 0;
  Rgba colour;
  float u = 0, v = 0;
};

// A run of the list drawn in one call: triangles (opaque or blended), a clear of the whole target, or one
// see-through rectangle given by its two triangles.
struct DrawBatch {
  enum class Kind : uint8_t { Opaque, Blended, Clear, BlendedRect };
  Kind kind = Kind::Opaque;
  Rgba clear;  // a Clear's colour
  uint32_t first = 0, count = 0;  // vertices
};

// A frame's drawing, in order.
struct DrawList {
  const DrawVertex* vertices = nullptr;
  std::size_t vertexCount = 0;
  const DrawBatch* batches = nullptr;
  std::size_t batchCount = 0;
};

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
};

struct Pt {
  float x = 0, y = 0;
  friend Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
  friend Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
  friend Pt operator*(Pt a, float s) { return {a.x * s, a.y * s}; }
};

class Canvas {
 public:
  Canvas();

  // The frame so far, for a back end to submit; Reset starts the next frame with the same storage.
  DrawList List() const { return {vertices.data(), vertices.size(), batches.data(), batches.size()}; }
  void Reset();

  void Triangle(Pt a, Pt b, Pt c, Rgba color);
  void Quad(Pt a, Pt b, Pt c, Pt d, Rgba color);  // corners in order around the quad
  void Rect(float x, float y, float w, float h, Rgba color);
  // The whole render target in one colour, letterbox bars included (the caller knows whether there are any).
  void Clear(Rgba color);
  // Opaque horizontal bands from `top` to `bottom`.
  void VerticalGradient(float x, float y, float w, float h, Rgba top, Rgba bottom, int bands);
  void ConvexPolygon(const Pt* points, int count, Rgba color);
  // A closed outline of `width` pixels centred on the edges.
  void Outline(const Pt* points, int count, float width, Rgba color);
  void Line(Pt a, Pt b, float width, Rgba color);
  void Circle(Pt centre, float radius, Rgba color);
  void Ring(Pt centre, float radius, float width, Rgba color);

  static int CircleSegments(float radius);

 private:
  void Vertex(Pt p, Rgba c);
  void Begin(DrawBatch::Kind kind);  // continues the last batch when it is of this kind, else opens one
  void FillRect(float x, float y, float w, float h, Rgba color);

  std::vector<DrawVertex> vertices;  // reserved once: a frame draws without growing it
  std::vector<DrawBatch> batches;
};

}  // namespace Pellmora

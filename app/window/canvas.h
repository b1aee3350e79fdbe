#pragma once
// Untextured triangles in the window's logical pixels, gathered into batches and handed to the renderer
// a batch at a time. Every shape the front end draws is made of these, so all art lives in code.
// Opaque and see-through triangles go in separate batches: the software renderer (no GPU, the dummy
// driver) fills opaque ones directly but blends each see-through one through a scratch surface, so a
// run of opaque shapes must not pay for blending. There, large see-through rectangles (shades over the
// scene, drop shadows) use the renderer's own rectangle fill, which blends cheaply.
// Under OpenGL on Mesa's software rasteriser (llvmpipe) the price is per screen tile of 64 x 64 pixels:
// a tile that only upright rectangles (two triangles with the corners of one, as Rect and Quad give)
// and the clear touch takes a fast path, and one slanted or curved edge, or SDL's own rectangle fill,
// sends the whole tile down the slow path, several times dearer. So upright things are drawn as
// rectangles wherever the picture allows.
// (Under Xvfb with Mesa, sharing one blended batch for both kinds cut the batches from 13 to 8 a frame
// but cost more CPU: there too it is the pixels blended, not the calls, that count.)
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Pellmora {

struct Pt {
  float x = 0, y = 0;
  friend Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
  friend Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
  friend Pt operator*(Pt a, float s) { return {a.x * s, a.y * s}; }
};

class Canvas {
 public:
  explicit Canvas(SDL_Renderer* renderer);

  // What was drawn since the counts were last taken, for --stats: renderer calls, triangles of each
  // kind and the logical pixels they cover on screen (overlaps counted each time, as the rasteriser
  // fills them; a clear counts the whole render target).
  struct Counts {
    int64_t batches = 0;
    int64_t opaqueTriangles = 0;
    int64_t blendedTriangles = 0;
    double pixels = 0;
  };
  Counts TakeCounts() {
    Counts c = counts;
    counts = {};
    return c;
  }

  void Triangle(Pt a, Pt b, Pt c, SDL_Color color);
  void Quad(Pt a, Pt b, Pt c, Pt d, SDL_Color color);  // corners in order around the quad
  void Rect(float x, float y, float w, float h, SDL_Color color);
  // The whole render target in one colour, letterbox bars included (the caller knows whether there are any).
  void Clear(SDL_Color color);
  // An opaque rectangle shading smoothly from `top` to `bottom`: two triangles, the rasteriser mixes.
  void VerticalGradient(float x, float y, float w, float h, SDL_Color top, SDL_Color bottom);
  void ConvexPolygon(const Pt* points, int count, SDL_Color color);
  // A closed outline of `width` pixels centred on the edges of a convex polygon, its corners mitred:
  // one quad an edge, so a rounded shape's outline costs no more triangles than its fill.
  void Outline(const Pt* points, int count, float width, SDL_Color color);
  void Line(Pt a, Pt b, float width, SDL_Color color);
  void Circle(Pt centre, float radius, SDL_Color color);
  // The part of a disc from angle a0 to a1 (radians, y down, so pi/2 points down the screen).
  void Sector(Pt centre, float radius, float a0, float a1, SDL_Color color);
  void Ring(Pt centre, float radius, float width, SDL_Color color);

  // Hands the gathered triangles to the renderer; drawing anything else (clear, present) flushes first.
  void Flush();
  SDL_Renderer* Renderer() const { return renderer; }

  // Sides for a circle of this radius in pixels: as few as keep the edge within a pixel of the true circle.
  static int CircleSegments(float radius);
  static constexpr int kMaxCircleSegments = 24;

 private:
  void Vertex(Pt p, SDL_Color c);
  void Begin(SDL_Color c, std::size_t more);  // makes room in a batch of c's kind
  void FillRect(float x, float y, float w, float h, SDL_Color color);
  double ShownArea(Pt a, Pt b, Pt c) const;

  SDL_Renderer* renderer;
  std::vector<SDL_Vertex> vertices;  // reserved once: a frame draws without growing it
  bool blending = false;             // the batch's kind: see-through (blended) or opaque
  Counts counts;
  Pt shown;                 // the logical picture's size
  bool fillsRects = false;  // the software renderer: large see-through rectangles go to its own fill
};

}  // namespace Pellmora

#pragma once
// Untextured triangles in the window's logical pixels, gathered for a frame into a draw list that a back
// end submits: SDL_RenderGeometry on the desktop (app/window/sdl_drawing.*), WebGL in the browser. Every
// shape the front end draws is made of these, so all art lives in code, and none of it knows the back end.
// Opaque and see-through triangles go in separate batches: the software renderer (no GPU, the dummy
// driver) fills opaque ones directly but blends each see-through one through a scratch surface, so a
// run of opaque shapes must not pay for blending. There, large see-through rectangles (shades over the
// scene, drop shadows) are batches of their own, which the desktop fills with the renderer's own
// rectangle fill, which blends cheaply (the back end asks for them with FillLargeSeeThroughRects).
// Under OpenGL on Mesa's software rasteriser (llvmpipe) the price is per screen tile of 64 x 64 pixels:
// a tile that only upright rectangles (two triangles with the corners of one, as Rect and Quad give)
// and the clear touch takes a fast path, and one slanted or curved edge, or SDL's own rectangle fill,
// sends the whole tile down the slow path, several times dearer. So upright things are drawn as
// rectangles wherever the picture allows.
// (Under Xvfb with Mesa, sharing one blended batch for both kinds cut the batches from 13 to 8 a frame
// but cost more CPU: there too it is the pixels blended, not the calls, that count.)
// Mesa knows a rectangle only as a pair of triangles that begins on an even triangle of a draw whose
// triangles are even in number: one lone triangle before the sky's gradient makes the frame 14% dearer,
// one at a batch's end sends all its rectangles down the triangles' path. Yet which rectangles gain by
// it depends on what shares their tiles (the ground band as two triangles is 11% dearer, every upright
// quad made to begin a pair 12% dearer), so the lists are left as they come, and a change to the order
// of drawing is measured (docs/performance-window.md, "Mesa's rectangles").
// What stands still can be a list of its own, the backdrop, kept across frames (KeepBackdrops).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/front/draw/logical_size.h"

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

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
};

// A run of the list drawn in one call: triangles (opaque or blended), a clear of the whole target, or one
// see-through rectangle given by its two triangles.
struct DrawBatch {
  enum class Kind : uint8_t { Opaque, Blended, Clear, BlendedRect };
  Kind kind = Kind::Opaque;
  Rgba clear;  // a Clear's colour
  RectF rect;  // a BlendedRect's box as it was asked for, for a back end that fills it as a rectangle
  uint32_t first = 0, count = 0;  // vertices
};

// A frame's drawing, in order.
struct DrawList {
  const DrawVertex* vertices = nullptr;
  std::size_t vertexCount = 0;
  const DrawBatch* batches = nullptr;
  std::size_t batchCount = 0;
  // Put up under everything in the list, over the whole picture: what stands still, kept from an
  // earlier frame (null: none). `generation` changes whenever its content does, so a back end that keeps
  // it as a picture of its own draws its list again only then.
  const DrawList* backdrop = nullptr;
  uint64_t generation = 0;
};

struct Pt {
  float x = 0, y = 0;
  friend Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
  friend Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
  friend Pt operator*(Pt a, float s) { return {a.x * s, a.y * s}; }
};

class Canvas {
 public:
  // A picture of `width` x `height` logical pixels: what the counts take as on screen.
  explicit Canvas(float width = LogicalSize::kWidth, float height = LogicalSize::kHeight);

  // The picture's size in logical pixels, which follows the screen's shape (app/front/draw/stage.h).
  void SetPicture(float width, float height) { shown = {width, height}; }
  Pt Picture() const { return shown; }

  // The interface draws in points: from here on every shape is scaled by `scale` about the top left
  // (1: logical pixels, as the scene is drawn).
  void SetPointScale(float scale) { pointScale = scale; }
  float PointScale() const { return pointScale; }

  // While on, the box of every text drawn is kept, in logical pixels, for the layout's report.
  void KeepTextBoxes(bool on) {
    keepsTextBoxes = on;
    textBoxes.clear();
  }
  void NoteTextBox(float x, float y, float w, float h) {
    if (keepsTextBoxes) textBoxes.push_back({x * pointScale, y * pointScale, w * pointScale, h * pointScale});
  }
  const std::vector<RectF>& TextBoxes() const { return textBoxes; }
  void ClearTextBoxes() { textBoxes.clear(); }

  // The frame so far, for a back end to submit; Reset starts the next frame with the same storage.
  DrawList List() const;
  void Reset();

  // The backdrop: what stands still behind the frame (the sky, far hills, the ground), drawn into a list
  // of its own only when it changes, which a back end keeps as it likes (SDL's software renderer as a
  // picture put up with one quad, the page as vertices sent once). Set by the back end; off, everything
  // is drawn anew every frame.
  void KeepBackdrops(bool on);
  bool KeepsBackdrops() const { return keepsBackdrops; }
  // Shapes drawn between these two make a new backdrop (of the next generation), which this frame
  // starts with. Only before anything else is drawn in the frame.
  void BeginBackdrop();
  void EndBackdrop();
  // This frame starts with the backdrop as last made. Only before anything else is drawn in the frame.
  void UseBackdrop();
  // The last backdrop's generation: 0 before the first.
  uint64_t BackdropGeneration() const { return backdropGeneration; }

  // Set by a back end that fills a see-through rectangle more cheaply as one (SDL's software renderer):
  // large ones then come as batches of their own. Otherwise (OpenGL, WebGL) they are two triangles in
  // the see-through batch, as upright rectangles are on Mesa's fast path and SDL's fill is not.
  void FillLargeSeeThroughRects(bool on) { fillsRects = on; }

  // The words written on the frame so far (BitmapFont notes them), one line each, for the tests that
  // read what a screen says. The first kTextBytes are kept; more are dropped.
  void NoteText(std::string_view text);
  std::string_view Texts() const { return {texts.data(), textsUsed}; }
  static constexpr std::size_t kTextBytes = 2048;

  // What was drawn since the counts were last taken, for --stats: batches (a back end's calls),
  // triangles of each kind and, once CountPixels is on, the logical pixels they cover on screen
  // (overlaps counted each time, as the rasteriser fills them; a clear counts the whole picture).
  struct Counts {
    int64_t batches = 0;
    int64_t opaqueTriangles = 0;
    int64_t blendedTriangles = 0;
    double pixels = 0;
  };
  // The pixels' count works out every triangle's area on the picture as it is drawn, which play
  // without --stats need not pay for.
  void CountPixels(bool on) { countsPixels = on; }
  Counts TakeCounts() {
    Counts c = counts;
    counts = {};
    return c;
  }

  void Triangle(Pt a, Pt b, Pt c, Rgba color);
  void Quad(Pt a, Pt b, Pt c, Pt d, Rgba color);  // corners in order around the quad
  void Rect(float x, float y, float w, float h, Rgba color);
  // The whole render target in one colour.
  void Clear(Rgba color);
  // An opaque rectangle shading smoothly from `top` to `bottom`: two triangles, the rasteriser mixes.
  void VerticalGradient(float x, float y, float w, float h, Rgba top, Rgba bottom);
  void ConvexPolygon(const Pt* points, int count, Rgba color);
  // A closed outline of `width` pixels centred on the edges of a convex polygon, its corners mitred:
  // one quad an edge, so a rounded shape's outline costs no more triangles than its fill.
  void Outline(const Pt* points, int count, float width, Rgba color);
  void Line(Pt a, Pt b, float width, Rgba color);
  void Circle(Pt centre, float radius, Rgba color);
  void Ring(Pt centre, float radius, float width, Rgba color);

  // Sides for a circle of this radius in pixels: as few as keep the edge within a pixel of the true circle.
  static int CircleSegments(float radius);
  static constexpr int kMaxCircleSegments = 24;

 private:
  void Vertex(Pt p, Rgba c);
  bool OffPicture(Pt a, Pt b, Pt c) const;
  void Begin(DrawBatch::Kind kind);  // continues the last batch when it is of this kind, else opens one
  void FillRect(float x, float y, float w, float h, Rgba color);
  double ShownArea(Pt a, Pt b, Pt c) const;
  // Adds an upright rectangle's part on the picture to the pixels' count, when it is on.
  void CountShownRect(float x, float y, float w, float h);

  std::vector<DrawVertex> vertices;  // reserved once: a frame draws without growing it
  std::vector<DrawBatch> batches;
  // The backdrop's own list, reserved once when backdrops are kept; swapped with the frame's while it is
  // being drawn.
  std::vector<DrawVertex> backdropVertices;
  std::vector<DrawBatch> backdropBatches;
  DrawList backdrop;
  uint64_t backdropGeneration = 0;
  bool keepsBackdrops = false;
  bool backdropUsed = false;  // this frame starts with the backdrop
  Counts counts;
  Pt shown;                 // the logical picture's size
  bool fillsRects = false;  // large see-through rectangles as batches of their own
  bool countsPixels = false;  // the pixels in the counts, for --stats
  float pointScale = 1;
  bool keepsTextBoxes = false;
  std::vector<RectF> textBoxes;
  std::array<char, kTextBytes> texts{};  // fixed: noting words allocates nothing
  std::size_t textsUsed = 0;
};

}  // namespace Pellmora

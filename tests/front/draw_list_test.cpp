// The painter's draw list, which both back ends submit: runs of one kind share a batch, and the order of
// opaque, see-through, cleared and large see-through shapes is kept.
#include <gtest/gtest.h>

#include <vector>

#include "app/front/draw/canvas.h"

namespace Pellmora {
namespace {

using Kind = DrawBatch::Kind;

std::vector<Kind> Kinds(const DrawList& list) {
  std::vector<Kind> kinds;
  for (std::size_t i = 0; i < list.batchCount; ++i) kinds.push_back(list.batches[i].kind);
  return kinds;
}

TEST(DrawList, BatchesFollowTheOrderOfDrawing) {
  const Rgba opaque{10, 20, 30, 255}, seeThrough{10, 20, 30, 128}, invisible{1, 2, 3, 0};
  Canvas canvas;
  canvas.FillLargeSeeThroughRects(true);  // as the software renderer asks
  canvas.Clear({5, 6, 7, 255});
  canvas.Rect(0, 0, 10, 10, opaque);
  canvas.Triangle({0, 0}, {1, 0}, {0, 1}, opaque);  // joins the rectangle's batch
  canvas.Rect(0, 0, 5, 5, seeThrough);              // small: blended triangles
  canvas.Rect(0, 0, 100, 100, seeThrough);          // large: its own rectangle
  canvas.Rect(0, 0, 100, 100, seeThrough);          // and the next one its own too
  canvas.Rect(0, 0, 100, 100, invisible);           // nothing at all
  canvas.Circle({50, 50}, 10, opaque);
  DrawList list = canvas.List();
  EXPECT_EQ(Kinds(list), (std::vector<Kind>{Kind::Clear, Kind::Opaque, Kind::Blended, Kind::BlendedRect,
                                            Kind::BlendedRect, Kind::Opaque}));
  EXPECT_EQ(list.batches[0].clear.r, 5);
  EXPECT_EQ(list.batches[1].count, 9u);  // a quad and a triangle
  // The batches cover the vertices end to end, in threes.
  std::size_t next = 0;
  for (std::size_t i = 0; i < list.batchCount; ++i) {
    EXPECT_EQ(list.batches[i].first, next);
    EXPECT_EQ(list.batches[i].count % 3, 0u);
    next += list.batches[i].count;
  }
  EXPECT_EQ(next, list.vertexCount);
  // A large rectangle's corners give the back end its box.
  const DrawVertex* r = list.vertices + list.batches[3].first;
  EXPECT_EQ(r[0].x, 0);
  EXPECT_EQ(r[2].x, 100);
  EXPECT_EQ(r[2].y, 100);
  EXPECT_EQ(r[0].colour.a, 128);
  // And the box itself, as asked for (a corner's sum and difference may round to another pixel row).
  const RectF box = list.batches[3].rect;
  EXPECT_EQ(box.x, 0);
  EXPECT_EQ(box.w, 100);
  EXPECT_EQ(box.h, 100);
}

// Without the back end asking for them, large see-through rectangles are triangles like the small ones
// (upright rectangles are on Mesa's fast path, SDL's own fill is not) and share their batch.
TEST(DrawList, LargeSeeThroughRectsJoinTheBlendedBatchUnlessTheBackEndFillsThem) {
  const Rgba seeThrough{10, 20, 30, 128};
  for (bool fills : {false, true}) {
    SCOPED_TRACE(fills ? "the back end fills rectangles" : "triangles only");
    Canvas canvas;
    canvas.FillLargeSeeThroughRects(fills);
    canvas.Rect(0, 0, 5, 5, seeThrough);
    canvas.Rect(0, 0, 100, 100, seeThrough);
    canvas.Rect(0, 0, 100, 100, seeThrough);
    const std::vector<Kind> expected =
        fills ? std::vector<Kind>{Kind::Blended, Kind::BlendedRect, Kind::BlendedRect} : std::vector<Kind>{Kind::Blended};
    EXPECT_EQ(Kinds(canvas.List()), expected);
    EXPECT_EQ(canvas.List().vertexCount, 18u);
    EXPECT_EQ(canvas.TakeCounts().batches, static_cast<int64_t>(expected.size()));
  }
}

// The counts for --stats: triangles of each kind, and only the pixels that land on the picture.
TEST(DrawList, CountsTrianglesAndThePixelsOnThePicture) {
  for (const bool pixels : {true, false}) {
    Canvas canvas(100, 50);
    canvas.CountPixels(pixels);                           // --stats asks for them; play does not
    canvas.Clear({0, 0, 0, 255});                         // the whole picture: 5000
    canvas.Rect(10, 10, 10, 10, {1, 2, 3, 255});          // inside: 100
    canvas.Rect(-20, 40, 40, 40, {1, 2, 3, 128});         // a corner of 20 x 10 shows
    canvas.Rect(200, 0, 10, 10, {1, 2, 3, 255});          // off the picture: not drawn at all
    const Canvas::Counts c = canvas.TakeCounts();
    EXPECT_EQ(c.opaqueTriangles, 2);
    EXPECT_EQ(c.blendedTriangles, 2);
    EXPECT_NEAR(c.pixels, pixels ? 5000 + 100 + 200 : 0, 1e-6);
    EXPECT_EQ(canvas.TakeCounts().opaqueTriangles, 0);  // taken: the next frame counts afresh
  }
}

// A level or upright line is the rectangle it covers, corner for corner as Rect gives them (Mesa's fast
// path knows rectangles by their corners); a slanted one stays a turned quad.
TEST(DrawList, LevelAndUprightLinesAreRectangles) {
  const Rgba ink{1, 2, 3, 255};
  const struct {
    Pt a, b;
    RectF box;
  } cases[] = {
      {{10, 20}, {50, 20}, {10, 18, 40, 4}},  // level
      {{50, 20}, {10, 20}, {10, 18, 40, 4}},  // level, drawn backwards
      {{30, 5}, {30, 45}, {28, 5, 4, 40}},    // upright
      {{30, 45}, {30, 5}, {28, 5, 4, 40}},    // upright, drawn upwards
  };
  for (const auto& c : cases) {
    Canvas line, rect;
    line.Line(c.a, c.b, 4, ink);
    rect.Rect(c.box.x, c.box.y, c.box.w, c.box.h, ink);
    const DrawList l = line.List(), r = rect.List();
    ASSERT_EQ(l.vertexCount, r.vertexCount);
    for (std::size_t i = 0; i < l.vertexCount; ++i) {
      EXPECT_EQ(l.vertices[i].x, r.vertices[i].x) << i;
      EXPECT_EQ(l.vertices[i].y, r.vertices[i].y) << i;
    }
  }
  Canvas slanted;
  slanted.Line({10, 10}, {40, 30}, 4, ink);
  const DrawList s = slanted.List();
  ASSERT_EQ(s.vertexCount, 6u);
  EXPECT_NE(s.vertices[0].x, s.vertices[5].x);  // its ends are not upright
}

// What lies wholly beyond an edge of the picture is left out; what crosses an edge is drawn whole, a
// rectangle's two triangles together.
TEST(DrawList, ShapesOffThePictureAreLeftOut) {
  const Rgba ink{1, 2, 3, 255};
  const struct {
    RectF box;
    int64_t triangles;
  } cases[] = {
      {{-30, 10, 20, 20}, 0}, {{110, 10, 20, 20}, 0}, {{10, -30, 20, 20}, 0}, {{10, 60, 20, 20}, 0},
      {{-10, 10, 20, 20}, 2}, {{90, 10, 20, 20}, 2},  {{10, -10, 20, 20}, 2}, {{10, 40, 20, 20}, 2},
      {{-10, -10, 200, 200}, 2},  // over the whole picture
  };
  for (const auto& c : cases) {
    Canvas canvas(100, 50);
    canvas.Rect(c.box.x, c.box.y, c.box.w, c.box.h, ink);
    EXPECT_EQ(canvas.TakeCounts().opaqueTriangles, c.triangles) << c.box.x << "," << c.box.y;
    EXPECT_EQ(canvas.List().vertexCount, static_cast<std::size_t>(c.triangles * 3));
  }
  // A triangle whose corners lie beyond different edges still crosses the picture.
  Canvas canvas(100, 50);
  canvas.Triangle({-50, 25}, {50, -50}, {150, 25}, ink);
  EXPECT_EQ(canvas.TakeCounts().opaqueTriangles, 1);
}

TEST(DrawList, ResetStartsAnEmptyFrameOnTheSameStorage) {
  Canvas canvas;
  canvas.Circle({50, 50}, 40, {1, 2, 3, 255});
  const DrawVertex* first = canvas.List().vertices;
  canvas.Reset();
  EXPECT_EQ(canvas.List().vertexCount, 0u);
  EXPECT_EQ(canvas.List().batchCount, 0u);
  canvas.Circle({50, 50}, 40, {1, 2, 3, 255});
  EXPECT_EQ(canvas.List().vertices, first);
}

}  // namespace
}  // namespace Pellmora

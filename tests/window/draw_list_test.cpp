// The painter's draw list, which both back ends submit: runs of one kind share a batch, and the order of
// opaque, see-through, cleared and large see-through shapes is kept.
#include <gtest/gtest.h>

#include <vector>

#include "app/window/canvas.h"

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

// The characters the shop sells, as the game's scene file declares them and the look painter draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/front/draw/canvas.h"
#include "app/front/draw/look_painter.h"
#include "app/run/game_scene.h"

namespace Pellmora {
namespace {

constexpr float kPx = 96;  // the look's longer side, in pixels
constexpr int kGrid = 48;  // the silhouette's cells across the box

struct Drawn {
  std::vector<DrawVertex> triangles;  // three corners each
};

Drawn Draw(const Look& look) {
  Canvas canvas;
  PaintLook(canvas, look, FittedPlacement(look, {200, 200}, kPx), Color{1, 1, 1, 1}, LookMotion{0.3f, 1});
  const DrawList list = canvas.List();
  Drawn d;
  for (std::size_t b = 0; b < list.batchCount; ++b) {
    const DrawBatch& batch = list.batches[b];
    for (uint32_t i = 0; i + 2 < batch.count; i += 3)
      for (uint32_t k = 0; k < 3; ++k) d.triangles.push_back(list.vertices[batch.first + i + k]);
  }
  return d;
}

// Which cells of a grid over the look's box some triangle covers, whatever its colour.
std::vector<bool> Silhouette(const Drawn& d, float left, float top, float size) {
  std::vector<bool> covered(kGrid * kGrid, false);
  auto side = [](const DrawVertex& a, const DrawVertex& b, float x, float y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
  };
  for (std::size_t t = 0; t + 2 < d.triangles.size(); t += 3) {
    const DrawVertex &a = d.triangles[t], &b = d.triangles[t + 1], &c = d.triangles[t + 2];
    if (a.colour.a == 0) continue;
    for (int gy = 0; gy < kGrid; ++gy)
      for (int gx = 0; gx < kGrid; ++gx) {
        const float x = left + (static_cast<float>(gx) + 0.5f) * size / kGrid;
        const float y = top + (static_cast<float>(gy) + 0.5f) * size / kGrid;
        const float s0 = side(a, b, x, y), s1 = side(b, c, x, y), s2 = side(c, a, x, y);
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) covered[gy * kGrid + gx] = true;
      }
  }
  return covered;
}

const Look* FindLook(const SceneFile& scene, const std::string& name) {
  for (const Look& l : scene.looks)
    if (l.name == name) return &l;
  return nullptr;
}

// Every character draws, alive and dead, wholly inside its look's box (outlines may straddle the edge by
// half their width), and no two characters share a silhouette: each differs in shape, not only colour.
TEST(CubeLooks, EveryCharacterDrawsInsideItsBoxAndHasAShapeOfItsOwn) {
  const SceneLoad load = LoadGameScene();
  ASSERT_TRUE(load.scene) << load.error;
  const auto& characters = load.scene->characters;
  ASSERT_GE(characters.size(), 8u) << "the shop sells at least eight looks";
  std::vector<std::vector<bool>> silhouettes;
  for (const Character& ch : characters) {
    SCOPED_TRACE(ch.name);
    const Look* look = FindLook(*load.scene, ch.look);
    ASSERT_NE(look, nullptr) << ch.look;
    ASSERT_EQ(look->shape, LookShape::Cube);
    const float unit = kPx / std::max(look->size.x, look->size.y);
    const float w = look->size.x * unit, h = look->size.y * unit;
    const float left = 200 - w * 0.5f, top = 200 - h * 0.5f;
    const float slack = std::max(1.0f, look->outlineWidth * unit) * 0.5f + 0.01f;
    Look dead = *look;
    dead.detail.Add(LookWord::Dead);
    for (const Look* l : {look, static_cast<const Look*>(&dead)}) {
      const Drawn d = Draw(*l);
      ASSERT_GT(d.triangles.size(), 30u) << l->name << ": a body and a face";
      int outside = 0;
      for (const DrawVertex& v : d.triangles)
        outside += v.x < left - slack || v.x > left + w + slack || v.y < top - slack || v.y > top + h + slack;
      EXPECT_EQ(outside, 0) << l->name << ": corners outside the box";
    }
    silhouettes.push_back(Silhouette(Draw(*look), left, top, std::max(w, h)));
  }
  for (std::size_t i = 0; i < silhouettes.size(); ++i)
    for (std::size_t j = i + 1; j < silhouettes.size(); ++j) {
      int differ = 0;
      for (std::size_t k = 0; k < silhouettes[i].size(); ++k) differ += silhouettes[i][k] != silhouettes[j][k];
      // A face drawn differently changes no silhouette; a body or a hat of its own changes a good part.
      EXPECT_GT(differ, kGrid * kGrid * 4 / 100) << characters[i].name << " and " << characters[j].name
                                                 << " have nearly the same outline";
    }
}

// The first character is free and each later one dearer than the one before, the dearest many times the
// cheapest: something to save up for.
TEST(CubeLooks, PricesAscendFromAFreeFirstCharacter) {
  const SceneLoad load = LoadGameScene();
  ASSERT_TRUE(load.scene) << load.error;
  const auto& characters = load.scene->characters;
  ASSERT_GE(characters.size(), 2u);
  EXPECT_EQ(characters.front().price, 0);
  for (std::size_t i = 1; i < characters.size(); ++i)
    EXPECT_GT(characters[i].price, characters[i - 1].price) << characters[i].name;
  EXPECT_GE(characters.back().price, 40 * characters[1].price);
}

}  // namespace
}  // namespace Pellmora

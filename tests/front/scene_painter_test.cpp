// What the scene painter draws from the game's own scene file.
#include "app/front/draw/scene_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/front/draw/palette.h"
#include "app/run/game_scene.h"
#include "app/run/runner.h"
#include "app/tools/bot.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/targets/boss_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/collider.h"
#include "platform/engine/render.h"
#include "platform/services/object_pool.h"
#include "platform/services/score_keeper.h"

namespace Pellmora {
namespace {

// The magnet's ring shows the reach its suction pulls from: 5 units across in the endless course,
// 16 in modes 1 and 2, whatever the look's own size.
TEST(ScenePainter, TheMagnetsRingIsDrawnAsWideAsItsSuction) {
  const SceneLoad load = LoadGameScene();
  ASSERT_TRUE(load.scene) << load.error;
  ScenePainter painter(*load.scene);
  const struct {
    int mode;
    float across;
  } cases[] = {{0, 5}, {1, 16}, {2, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Runner r(*load.scene);
    r.Build(1);
    r.PressButton(ModeButton(c.mode));
    r.Step();
    GameObject* area = ObjectPool::In(r.engine())->Take("SuctionArea");
    ASSERT_NE(area, nullptr);
    const auto* circle = area->GetComponent<CircleCollider>();
    ASSERT_NE(circle, nullptr);
    EXPECT_FLOAT_EQ(2 * circle->WorldRadius(), c.across);
    const Look* look = painter.LookOf(*area->GetComponent<SpriteRenderer>());
    ASSERT_NE(look, nullptr);
    const Vector2 scale = DrawnScale(*area, *look);
    EXPECT_FLOAT_EQ(look->size.x * scale.x, c.across);
    EXPECT_FLOAT_EQ(look->size.y * scale.y, c.across);
  }
}

// Drawn, the ring shows round the cube where it fits the view (the endless course); wider than the view
// (modes 1 and 2) it is left out, as only a stray arc of its rim would cross the screen, far from the cube.
TEST(ScenePainter, TheMagnetsRingIsDrawnOnlyWhereItFitsTheView) {
  const SceneLoad load = LoadGameScene();
  ASSERT_TRUE(load.scene) << load.error;
  ScenePainter painter(*load.scene);
  const struct {
    int mode;
    bool drawn;
  } cases[] = {{0, true}, {1, false}, {2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Runner r(*load.scene);
    r.Build(1);
    r.PressButton(ModeButton(c.mode));
    r.Step();
    GameObject* area = ObjectPool::In(r.engine())->Take("SuctionArea");
    ASSERT_NE(area, nullptr);
    r.Step();  // it places itself over the cube
    const Look* look = painter.LookOf(*area->GetComponent<SpriteRenderer>());
    ASSERT_NE(look, nullptr);
    const Rgba ring = Palette::Tinted(look->outline, area->GetComponent<SpriteRenderer>()->color);
    Canvas canvas;
    painter.Draw(canvas, r.engine(), View::Of(r.engine(), 1280, 720), 0);
    const DrawList list = canvas.List();
    int ringCorners = 0;  // the rim and the band inside it: the ring's hue, see-through
    for (std::size_t i = 0; i < list.vertexCount; ++i) {
      const Rgba v = list.vertices[i].colour;
      ringCorners += v.r == ring.r && v.g == ring.g && v.b == ring.b && v.a < 255;
    }
    if (c.drawn)
      EXPECT_GT(ringCorners, 0);
    else
      EXPECT_EQ(ringCorners, 0);
  }
}

// Where an object's look lands on the logical picture, as the painter places an unturned one.
struct ScreenBox {
  float left, top, right, bottom;
};
ScreenBox DrawnBox(const ScenePainter& painter, const GameObject& o, const View& view) {
  const Look* look = painter.LookOf(*o.GetComponent<SpriteRenderer>());
  if (!look) return {};
  const Vector2 scale = DrawnScale(o, *look);
  const Pt origin = view.ToScreen(o.transform.position());
  const float w = look->size.x * scale.x * view.pixelsPerUnit, h = look->size.y * scale.y * view.pixelsPerUnit;
  const float left = origin.x - look->pivot.x * w, top = origin.y - (1 - look->pivot.y) * h;
  return {left, top, left + w, top + h};
}

// Mode 2 as the bot plays it and as a player who never taps leaves it: a boss drops in from above the
// picture, and from its landing until it dies (or the cube does) its whole look is in the picture: its
// bounce, its creep toward the cube, a hit's push back to the right and its shake. (The horns, drawn
// above the look's box, are not counted: at the top of a bounce their tips may touch the top edge.)
TEST(ScenePainter, EveryFightingBossIsDrawnWhollyInView) {
  const SceneLoad load = LoadGameScene();
  ASSERT_TRUE(load.scene) << load.error;
  ScenePainter painter(*load.scene);
  const struct {
    bool bot;
    uint64_t seed;
    int frames;
  } cases[] = {{true, 11, 5400}, {true, 12, 5400}, {true, 13, 5400}, {true, 14, 5400}, {false, 15, 18000}};  // waiting, a boss comes in a minute or two
  for (const auto& c : cases) {
    SCOPED_TRACE((c.bot ? "the bot, seed " : "no taps, seed ") + std::to_string(c.seed));
    Runner r(*load.scene);
    r.Build(c.seed);
    r.PressButton(ModeButton(2));
    Bot bot;
    int fightingFrames = 0, outside = 0, entries = 0, fromAbove = 0;
    std::set<const GameObject*> landed, dropping;
    for (int f = 0; f < c.frames; ++f) {
      r.engine().input.Clear();
      if (c.bot && bot.Decide(r.engine(), r.FrameTime())) r.engine().input.Tap();
      r.Step();
      const GameManager* gm = GameManager::In(r.engine());
      const PlayerController* cube = gm ? gm->playerController : nullptr;
      if (!cube || cube->IsDie()) break;
      const View view = View::Of(r.engine(), 1280, 720);
      for (const auto& owned : r.engine().Objects()) {
        const GameObject& o = *owned;
        if (o.IsDestroyed() || !o.activeInHierarchy() || o.inPoolStock) continue;
        const BossController* boss = o.GetComponent<BossController>();
        if (!boss) continue;
        const ScreenBox box = DrawnBox(painter, o, view);
        if (!boss->isMove) {
          // Dropping in: a boss back from the pool comes in anew, from above the picture.
          if (landed.erase(&o) || !dropping.count(&o)) fromAbove += box.bottom <= 0;
          dropping.insert(&o);
          continue;
        }
        dropping.erase(&o);
        if (landed.insert(&o).second) ++entries;
        if (boss->isDie) continue;
        ++fightingFrames;
        if (box.left < 0 || box.top < 0 || box.right > view.width || box.bottom > view.height) {
          if (++outside <= 5)
            ADD_FAILURE() << "frame " << f << ": boss at x " << o.transform.position().x << ", y "
                          << o.transform.position().y << " drawn at " << box.left << ".." << box.right << " x "
                          << box.top << ".." << box.bottom << " of " << view.width << "x" << view.height;
        }
      }
    }
    EXPECT_EQ(outside, 0) << "frames with a boss partly off the picture, of " << fightingFrames;
    EXPECT_GE(entries, 3) << "several bosses came in";
    EXPECT_GE(fromAbove, entries) << "each came in from above the picture, not from a side";
    EXPECT_GT(fightingFrames, 300);
  }
}

// The cells of the boss's heal bar as the scene is drawn: upright 8-pixel-high blocks of the bar's
// colours over the boss's box, filled (green, or vermillion when few are left) or empty.
struct BarCells {
  int filled = 0, empty = 0;
  int rimCorners = 0;  // corners of the scoring rim's colour round the boss's box
};
BarCells BarOver(const Canvas& canvas, const ScreenBox& box) {
  const DrawList list = canvas.List();
  std::set<std::pair<int, int>> filled, empty;  // each cell by its top-left corner
  BarCells cells;
  for (std::size_t b = 0; b < list.batchCount; ++b) {
    const DrawBatch& batch = list.batches[b];
    for (uint32_t i = 0; i + 2 < batch.count; i += 3) {
      const DrawVertex* t = list.vertices + batch.first + i;
      float x0 = t[0].x, x1 = t[0].x, y0 = t[0].y, y1 = t[0].y;
      for (int k = 0; k < 3; ++k) {
        x0 = std::min(x0, t[k].x), x1 = std::max(x1, t[k].x), y0 = std::min(y0, t[k].y), y1 = std::max(y1, t[k].y);
        const Rgba c = t[k].colour;
        const bool rim = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 230;
        cells.rimCorners += rim && t[k].x > box.left - 12 && t[k].x < box.right + 12 && t[k].y > box.top - 12 &&
                            t[k].y < box.bottom + 12;
      }
      if (std::fabs(y1 - y0 - 8) > 0.01f || y1 > box.top || y0 < box.top - 80 || x0 < box.left - 20 || x1 > box.right + 20)
        continue;
      const Rgba c = t[0].colour;
      const std::pair<int, int> at{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0))};
      const bool green = c.r == Palette::kBluishGreen.r && c.g == Palette::kBluishGreen.g && c.b == Palette::kBluishGreen.b;
      const bool warn = c.r == Palette::kVermillion.r && c.g == Palette::kVermillion.g && c.b == Palette::kVermillion.b;
      if ((green || warn) && c.a == 255) filled.insert(at);
      if (c.r == 255 && c.g == 255 && c.b == 255 && c.a == 60) empty.insert(at);
    }
  }
  cells.filled = static_cast<int>(filled.size());
  cells.empty = static_cast<int>(empty.size());
  return cells;
}

// The boss wears a bar of its heal points over it, one cell for each point of its level's start value,
// those it still has filled, and no light rim: what is drawn follows the boss's own values.
TEST(ScenePainter, TheBossShowsItsHealPointsInABarOverItAndNoRim) {
  const SceneLoad load = LoadGameScene();
  ASSERT_TRUE(load.scene) << load.error;
  ScenePainter painter(*load.scene);
  Runner r(*load.scene);
  r.Build(15);
  r.PressButton(ModeButton(2));
  BossController* boss = nullptr;
  GameObject* bossObject = nullptr;
  for (int f = 0; f < 18000 && !boss; ++f) {  // waiting, a boss comes in a minute or two
    r.Step();
    for (const auto& owned : r.engine().Objects())
      if (auto* b = owned->GetComponent<BossController>(); b && owned->activeInHierarchy() && !owned->inPoolStock &&
                                                           b->isMove && !b->isDie) {
        boss = b;
        bossObject = owned.get();
      }
  }
  ASSERT_NE(boss, nullptr) << "a boss landed";
  const int start = boss->bossLevel[static_cast<std::size_t>(boss->point)].healPoint;
  const View view = View::Of(r.engine(), 1280, 720);
  const ScreenBox box = DrawnBox(painter, *bossObject, view);
  // Its points as they stand, then as a hit and then all but the last hit would leave them.
  for (int left : {start, start - 1, 1}) {
    SCOPED_TRACE("heal points left " + std::to_string(left) + " of " + std::to_string(start));
    boss->healPoint = left;
    Canvas canvas;
    painter.Draw(canvas, r.engine(), view, 0);
    const BarCells cells = BarOver(canvas, box);
    EXPECT_EQ(cells.filled, left);
    EXPECT_EQ(cells.filled + cells.empty, start);
    EXPECT_EQ(cells.rimCorners, 0) << "no light rim round the boss";
  }
}

// A cloud is upright blocks, none over another, as wide and tall as its puffs and base reach, and its
// blocks move with it: drawn a third of a pixel to the right, every corner is a third of a pixel to the
// right (blocks snapped to the screen's own grid would crawl as the cloud drifts).
TEST(ScenePainter, ACloudIsUprightBlocksThatDriftWithIt) {
  constexpr float kRadius = 30, kX = 400, kY = 200;
  auto corners = [](float x) {
    Canvas canvas;
    PaintCloud(canvas, {x, kY}, kRadius, Rgba{220, 235, 245, 255});
    const DrawList list = canvas.List();
    return std::vector<DrawVertex>(list.vertices, list.vertices + list.vertexCount);
  };
  const std::vector<DrawVertex> here = corners(kX), moved = corners(kX + 0.3f);
  ASSERT_EQ(here.size(), moved.size());
  ASSERT_GT(here.size(), 0u);
  ASSERT_EQ(here.size() % 6, 0u) << "two triangles a block";
  std::vector<ScreenBox> blocks;
  for (std::size_t i = 0; i < here.size(); i += 6) {
    ScreenBox b{here[i].x, here[i].y, here[i].x, here[i].y};
    for (std::size_t k = i; k < i + 6; ++k) {
      b = {std::min(b.left, here[k].x), std::min(b.top, here[k].y), std::max(b.right, here[k].x),
           std::max(b.bottom, here[k].y)};
      EXPECT_NEAR(moved[k].x, here[k].x + 0.3f, 1e-3f);
      EXPECT_EQ(moved[k].y, here[k].y);
    }
    for (std::size_t k = i; k < i + 6; ++k)
      EXPECT_TRUE((here[k].x == b.left || here[k].x == b.right) && (here[k].y == b.top || here[k].y == b.bottom))
          << "block " << i / 6 << " is not upright";
    blocks.push_back(b);
  }
  ScreenBox all = blocks.front();
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const ScreenBox& a = blocks[i];
    all = {std::min(all.left, a.left), std::min(all.top, a.top), std::max(all.right, a.right),
           std::max(all.bottom, a.bottom)};
    for (std::size_t j = i + 1; j < blocks.size(); ++j) {
      const ScreenBox& b = blocks[j];
      const float across = std::min(a.right, b.right) - std::max(a.left, b.left);
      const float down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
      EXPECT_FALSE(across > 0.01f && down > 0.01f) << "blocks " << i << " and " << j << " overlap";
    }
  }
  // The side puffs reach 1.7 and 1.9 radii out from the middle, the middle one a radius above the base.
  EXPECT_NEAR(all.left, kX - 1.7f * kRadius, 4);
  EXPECT_NEAR(all.right, kX + 1.9f * kRadius, 4);
  EXPECT_NEAR(all.top, kY - kRadius, 0.01f);
  EXPECT_NEAR(all.bottom, kY + kRadius, 0.01f);
}

// WCAG's relative luminance of an opaque colour, and the contrast of two.
double Luminance(Rgba c) {
  auto linear = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double Contrast(Rgba a, Rgba b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The glasses' sight line stands out from the sky it crosses, by colour and by shape: at least 3:1 against
// every colour of the sky behind it (the light sky, its gradient up to the zenith, which a taller screen
// shows above the view, and the clouds on both), and drawn as dashes with a taller dot between each two.
TEST(ScenePainter, TheGlassesLineStandsOutFromTheSkyByColourAndByShape) {
  const SceneLoad load = LoadGameScene();
  ASSERT_TRUE(load.scene) << load.error;
  ScenePainter painter(*load.scene);
  Runner r(*load.scene);
  r.Build(1);
  r.PressButton(ModeButton(1));
  r.Step();
  ASSERT_NE(ObjectPool::In(r.engine())->Take("GlassesLine"), nullptr);
  r.Step();
  const GameObject* line = r.engine().FindByName("Line");
  ASSERT_NE(line, nullptr);
  const SpriteRenderer* sprite = line->GetComponent<SpriteRenderer>();
  const Look* look = painter.LookOf(*sprite);
  ASSERT_NE(look, nullptr);
  const Rgba drawn = Palette::Tinted(look->fill, sprite->color);

  const Camera* camera = r.engine().MainCamera();
  ASSERT_NE(camera, nullptr);
  const SkyColours sky = SkyOf(camera->background);
  for (int i = 0; i <= 10; ++i) {
    const Rgba behind = Palette::Mix(sky.zenith, sky.sky, static_cast<float>(i) / 10);
    for (const Rgba back : {behind, Palette::Mix(behind, Palette::kWhite, 0.6f)}) {  // a cloud's colour
      const Rgba seen = Palette::WithAlpha(Palette::Mix(back, Palette::WithAlpha(drawn, 255), drawn.a / 255.0f), 255);
      EXPECT_GE(Contrast(seen, back), 3.0) << "against " << int(back.r) << "," << int(back.g) << "," << int(back.b);
    }
  }

  Canvas canvas;
  const View view = View::Of(r.engine(), 1280, 720);
  painter.Draw(canvas, r.engine(), view, 0);
  const float lineY = view.ToScreen(line->transform.position()).y;
  const DrawList list = canvas.List();
  std::vector<ScreenBox> boxes;  // the line's pieces, each an upright quad of two triangles
  for (std::size_t i = 0; i + 6 <= list.vertexCount; ++i) {
    const DrawVertex* v = list.vertices + i;
    const Rgba c = v[0].colour;
    if (c.r != drawn.r || c.g != drawn.g || c.b != drawn.b || std::fabs(v[0].y - lineY) > 20) continue;
    i += 5;
    ScreenBox b{v[0].x, v[0].y, v[0].x, v[0].y};
    for (int k = 1; k < 6; ++k)
      b = {std::min(b.left, v[k].x), std::min(b.top, v[k].y), std::max(b.right, v[k].x), std::max(b.bottom, v[k].y)};
    boxes.push_back(b);
  }
  std::sort(boxes.begin(), boxes.end(), [](const ScreenBox& a, const ScreenBox& b) { return a.left < b.left; });
  ASSERT_GE(boxes.size(), 12u) << "dashes and dots across the view";
  int dashes = 0, dots = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const ScreenBox& b = boxes[i];
    const float w = b.right - b.left, h = b.bottom - b.top;
    const bool dash = i % 2 == 0;
    SCOPED_TRACE(i);
    if (dash) {
      if (i + 1 < boxes.size()) {
        EXPECT_GT(w, 2 * h) << "a dash is long";
      }
      ++dashes;
    } else {
      EXPECT_NEAR(w, h, 1.0f) << "a dot is square";
      EXPECT_GT(h, boxes[i - 1].bottom - boxes[i - 1].top) << "and taller than the dashes";
      ++dots;
    }
    if (i > 0) {
      EXPECT_GT(b.left, boxes[i - 1].right + 4) << "a gap before each piece";
    }
  }
  EXPECT_GE(dots, 5);
}

}  // namespace
}  // namespace Pellmora

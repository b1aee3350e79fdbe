// The far hills of the game's own scene cover the whole width of the view in every frame of play, in
// every mode, as one row of humps laid end to end: no gap of bare sky, no hump over another.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/run/runner.h"
#include "app/tools/bot.h"
#include "gameplay/scenery/boundary_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/render.h"
#include "tests/app/game_scene_support.h"

namespace Pellmora::Testing {
namespace {

struct Span {
  float from, to;
};

// The x spans of the hill humps drawn this frame, left to right.
std::vector<Span> Humps(const Engine& engine, const SceneFile& scene) {
  const Look* hills = scene.FindLook("hills");
  std::vector<Span> out;
  for (const auto& o : engine.Objects()) {
    if (!o->activeInHierarchy() || o->IsDestroyed()) continue;
    const SpriteRenderer* sprite = o->GetComponent<SpriteRenderer>();
    if (!sprite || !sprite->visible || sprite->look != scene.LookIdOf("hills")) continue;
    const float left = o->transform.position().x - hills->pivot.x * hills->size.x * o->transform.localScale.x;
    out.push_back({left, left + hills->size.x * o->transform.localScale.x});
  }
  std::sort(out.begin(), out.end(), [](Span a, Span b) { return a.from < b.from; });
  return out;
}

class FarHills : public ::testing::TestWithParam<int> {};

TEST_P(FarHills, CoverTheViewInEveryFrameWithoutAGapOrAnOverlap) {
  const int mode = GetParam();
  const SceneFile* scene = GameSceneFile();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->FindLook("hills"), nullptr);
  int checked = 0;
  // The bot plays long runs (the course scrolls far); taps now and then add misses, deaths and restarts.
  for (uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Runner r(*scene);
    r.RestartOnGameOver(true);
    r.Build(seed);
    r.PressButton(ModeButton(mode));
    Bot bot;
    bool failed = false;
    for (int frame = 1; frame <= 3000 && !failed; ++frame) {
      if (bot.Decide(r.engine(), r.FrameTime()) || (seed == 3 && frame % 97 == 0)) r.engine().input.Tap();
      r.Step();
      const Camera* camera = r.engine().MainCamera();
      const BoundaryController* border = BoundaryController::In(r.engine());
      ASSERT_TRUE(camera && border);
      const float half = (border->RightEdge() - border->LeftEdge()) / 2;
      const float viewLeft = camera->transform().position().x - half, viewRight = viewLeft + 2 * half;
      std::vector<Span> humps = Humps(r.engine(), *scene);
      ASSERT_FALSE(humps.empty());
      SCOPED_TRACE("frame " + std::to_string(frame) + ", view " + std::to_string(viewLeft) + " .. " +
                   std::to_string(viewRight));
      EXPECT_LE(humps.front().from, viewLeft) << "bare sky at the left edge";
      EXPECT_GE(humps.back().to, viewRight) << "bare sky at the right edge";
      for (std::size_t i = 1; i < humps.size(); ++i)
        EXPECT_NEAR(humps[i].from, humps[i - 1].to, 1e-3f) << "humps " << i - 1 << " and " << i << " do not meet";
      failed = ::testing::Test::HasFailure();
      ++checked;
    }
  }
  EXPECT_EQ(checked, 9000);
}

INSTANTIATE_TEST_SUITE_P(Modes, FarHills, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& i) { return "mode" + std::to_string(i.param); });

}  // namespace
}  // namespace Pellmora::Testing

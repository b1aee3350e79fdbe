/*
 * Checks that an object with BackObjectPool puts itself back in stock once its gathered, scaled
 * frame time exceeds 0.8. The fixture stocks a single object, so a second take must hand out the
 * same one. Tests set the frame time, take the object and step until it leaves.
 */
#include <gtest/gtest.h>

#include "gameplay/scenery/back_object_pool.h"
#include "tests/support/mini_scene.h"
#include "tests/support/case_name.h"

namespace Pellmora::Testing {
namespace {

struct LifetimeCase {
  float realDt;
  float timeScale;
  int returnsOnFrame;  // counted from the frame after the take
};

class BackObjectPoolTest : public ::testing::TestWithParam<LifetimeCase> {
 protected:
  void SetUp() override {
    s.stock = {{"SheetEfx", 1}};
    s.dress = [](GameObject& o) { o.AddComponent<BackObjectPool>(); };
    s.Start();
    s.Step();
  }
  MiniScene s;
};

// With a real dt of 0.8 at half speed each frame adds 0.4: two frames reach 0.8 exactly, which is
// not over, so the third returns it.
TEST_P(BackObjectPoolTest, GoesBackInTheFirstFrameItsGatheredTimeExceedsTheLifetime) {
  const LifetimeCase& c = GetParam();
  s.dt = c.realDt;
  s.engine.SetTimeScale(c.timeScale);
  GameObject* burst = s.pool->Take("SheetEfx");
  ASSERT_NE(burst, nullptr);
  for (int frame = 1; frame < c.returnsOnFrame; ++frame) {
    s.Step();
    ASSERT_FALSE(burst->inPoolStock) << "frame " << frame;
  }
  s.Step();
  EXPECT_TRUE(burst->inPoolStock);
  EXPECT_EQ(burst->GetComponent<BackObjectPool>()->t, 0.0f) << "ready for its next take";
}

// Frame times whose sums land on 0.8 exactly stay out one more frame.
INSTANTIATE_TEST_SUITE_P(FrameTimes, BackObjectPoolTest,
                         ::testing::Values(LifetimeCase{0.4f, 1, 3}, LifetimeCase{0.2f, 1, 5},
                                           LifetimeCase{0.25f, 1, 4}, LifetimeCase{0.8f, 0.5f, 3}),
                         [](const auto& info) { const auto& c = info.param; return CaseName("dt", c.realDt, "scale", c.timeScale); });

// An early return does not clear t: 0.4 from the first take and 0.4 from the second make 0.8, and
// one more frame goes over.
TEST_F(BackObjectPoolTest, AnObjectReturnedEarlyCountsOnFromWhereItWasAtItsNextTake) {
  s.dt = 0.2f;
  GameObject* burst = s.pool->Take("SheetEfx");
  s.Step(2);
  s.pool->Return(burst);
  ASSERT_EQ(s.pool->Take("SheetEfx"), burst);
  s.Step(2);
  EXPECT_FALSE(burst->inPoolStock) << "0.8 gathered in all";
  s.Step();
  EXPECT_TRUE(burst->inPoolStock);
}

}  // namespace
}  // namespace Pellmora::Testing

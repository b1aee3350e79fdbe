/*
 * Checks how the cube bounces, drifts sideways, waits for play to begin, sinks after death and
 * stretches as it falls. Some tests place the cube and call BounceFall or MoveHor directly, which
 * isolates one update; the others step whole frames and watch the path. Direct calls still use the
 * engine's frame time, so a step has to run first, and again after dt is changed. Unless a test
 * sets dt, a frame lasts 1/30 s.
 */
#include <gtest/gtest.h>

#include "tests/support/mini_scene.h"
#include "tests/support/case_name.h"

namespace Pellmora::Testing {
namespace {

// One BounceFall call: height, direction (1 rising, -1 falling) and force before it, then
// direction and force after.
struct BounceCase {
  float y;
  int dirBefore;
  float forceBefore;
  int dirAfter;
  float forceAfter;
};

class Bounce : public ::testing::TestWithParam<BounceCase> {};

TEST_P(Bounce, TakesTheRightBranch) {
  const BounceCase& c = GetParam();
  MiniScene s;
  s.Start();
  s.Step();
  PlayerController& p = s.Cube();
  p.transform().SetPosition({0, c.y, 0});
  p.dir = c.dirBefore;
  p.force = c.forceBefore;
  p.BounceFall();
  EXPECT_EQ(p.dir, c.dirAfter);
  EXPECT_NEAR(p.force, c.forceAfter, 1e-5f);
}

// Has to equal the scene's default frame time, since the expected forces are worked out from it.
// At the floor the old force of 2 is dropped for 3.5, and the same call already takes off 3 / 30,
// giving 3.4; at the top 1.0 grows to 1.1.
const float kDt = 1.0f / 30.0f;
INSTANTIATE_TEST_SUITE_P(
    Heights, Bounce,
    ::testing::Values(BounceCase{0.1f, -1, 2.0f, 1, 3.5f - 3 * kDt},    // the floor is inclusive
                      BounceCase{4.5f, 1, 0.7f, -1, 1.0f + 3 * kDt},    // so is the top
                      BounceCase{2.0f, -1, 0.0f, -1, 0.0f},            // construction values hold the cube still
                      BounceCase{2.0f, 1, 0.62f, 1, 0.62f}),
                         [](const auto& info) { const auto& c = info.param; return CaseName("at", c.y, c.dirBefore > 0 ? "rising" : "falling", "force", c.forceBefore); });           // a decay to 0.6 or below is refused

TEST(PlayerMotion, ARisingForceStaysAboveItsLimit) {
  MiniScene s;
  s.dt = 1.0f / 60.0f;
  s.Start();
  s.Step();
  PlayerController& p = s.Cube();
  p.transform().SetPosition({0, 2, 0});
  p.dir = 1;
  // At 60 frames a second a decay step is 3 / 60 = 0.05, which would bring 0.62 to 0.57, below the
  // limit of 0.6. The step is refused whole, not cut short at the limit, so the force stays at
  // 0.62 on every call.
  p.force = 0.62f;
  for (int i = 0; i < 5; ++i) {
    p.BounceFall();
    EXPECT_FLOAT_EQ(p.force, 0.62f);
  }
}

TEST(PlayerMotion, TheCubeBouncesBetweenFloorAndTop) {
  MiniScene s;
  s.Start();
  s.Play(1);
  s.Cube().transform().SetPosition({0, 0.1f, 0});  // from the floor the bounce takes off
  // The starting values lie far outside the path, so the first frame replaces both.
  float lo = 100, hi = -100;
  for (int i = 0; i < 300; ++i) {
    s.Step();
    float y = s.Cube().transform().position().y;
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  // The first two bounds show that the cube gets near both ends in 300 frames (10 s); the last two
  // allow for the frame that carries it a little past an end before it turns.
  EXPECT_LT(lo, 0.1f + 0.5f);
  EXPECT_GT(hi, 4.5f - 0.5f);
  EXPECT_GT(lo, -0.5f);
  EXPECT_LT(hi, 5.2f);
}

TEST(PlayerMotion, EasingLeftStopsBelowTheLimitAndIncludesIt) {
  MiniScene s;
  s.Start();
  s.Play(1);
  s.Step(7);  // play begins 0.2 s after Playing
  PlayerController& p = s.Cube();
  ASSERT_TRUE(p.isPlay);
  // At exactly 3 the cube still eases and so ends below the limit; from 2.99 it no longer moves.
  // The limit is therefore where easing stops starting, not a wall the cube is held at.
  p.LimitLeft = 3;
  p.transform().SetPosition({3, 2, 0});
  p.MoveHor(0);
  EXPECT_LT(p.transform().position().x, 3.0f) << "a cube exactly at the limit still eases";
  p.transform().SetPosition({2.99f, 2, 0});
  p.MoveHor(0);
  EXPECT_FLOAT_EQ(p.transform().position().x, 2.99f);
}

// The bot foresees where a waiting cube will be from PlayerController::EasedBackX: it must be the very
// float the game moves the cube to, from anywhere right of the limit and at any step.
TEST(PlayerMotion, TheEaseBackIsWhatTheBotForesees) {
  for (int mode : {1, 2}) {
    MiniScene s;
    s.Start();
    s.Play(mode);
    s.Step(7);
    PlayerController& p = s.Cube();
    ASSERT_TRUE(p.isPlay);
    // Far enough left that every position tried below is still right of the limit and eases.
    p.LimitLeft = -10;
    for (float dt : {1 / 30.0f, 1 / 60.0f, 0.25f, 1.0f}) {  // the last one eases the whole way at once
      s.dt = dt;
      // The step makes the engine take over the new dt, which both MoveHor and the prediction then
      // use. The comparison is exact, so the two must do the same arithmetic.
      s.Step(1);
      for (float x : {6.5f, 0.3f, -1.99f, -2.0f, -4.75f}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << ", x " << x << ", dt " << dt);
        p.transform().SetPosition({x, 2, 0});
        p.MoveHor(0);
        EXPECT_EQ(p.transform().position().x, PlayerController::EasedBackX(x, s.engine.DeltaTime()));
      }
    }
  }
}

// In mode 0 the argument is a speed, so 3 moves the cube 3 / 30 = 0.1 units in a frame. Mode 7
// must leave x untouched, to the bit.
TEST(PlayerMotion, SidewaysMotionByMode) {
  for (int mode : {0, 7}) {
    MiniScene s;
    s.Start();
    s.Play(mode);
    s.Step(10);
    PlayerController& p = s.Cube();
    float x = p.transform().position().x;
    p.MoveHor(3);
    float moved = p.transform().position().x - x;
    if (mode == 0)
      EXPECT_NEAR(moved, 3 * s.dt, 1e-5f);
    else
      EXPECT_EQ(moved, 0);
  }
}

TEST(PlayerMotion, PlayBeginsTwoTenthsAfterPlayingAndTimeTapGrowsMeanwhile) {
  MiniScene s;
  s.Start();
  s.Play(0);
  // Five frames are about 0.17 s, still short of 0.2 s; two more make about 0.23 s.
  s.Step(5);
  EXPECT_FALSE(s.Cube().isPlay);
  s.Step(2);
  EXPECT_TRUE(s.Cube().isPlay);
  EXPECT_GT(s.Cube().timeTap, 0.2f);
}

TEST(PlayerMotion, ADeadCubeSinksWithoutLimit) {
  MiniScene s;
  s.Start();
  s.Play(1);
  s.Step(10);
  s.Cube().Die();
  float y = s.Cube().transform().position().y;
  s.Step(90);
  // 90 frames are 3 s, and at 3.5 units a second the cube sinks 10.5 units, straight through the
  // height where a living one bounces.
  EXPECT_NEAR(s.Cube().transform().position().y, y - 3.5f * 3.0f, 1e-3f);
}

TEST(PlayerMotion, TheBounceLookStretchesWhileFalling) {
  MiniScene s;
  s.Start();
  s.Play(1);
  // Starting above the top of 4.5 turns the cube downwards at once, so the frames cover a fall.
  s.Cube().transform().SetPosition({0, 4.6f, 0});
  float maxY = 0;
  for (int i = 0; i < 40; ++i) {
    s.Step();
    Vector3 sc = s.Cube().transform().localScale;
    // What one axis gains the other loses, so the two scales add up to 2 in every frame, also
    // while the stretch is building.
    EXPECT_NEAR(sc.x + sc.y, 2.0f, 1e-4f);
    maxY = std::max(maxY, sc.y);
  }
  EXPECT_GE(maxY, PlayerController::scaleYLimit - 1e-4f);
}

}  // namespace
}  // namespace Pellmora::Testing

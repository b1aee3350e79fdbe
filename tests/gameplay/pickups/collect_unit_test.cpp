/*
 * Checks how diamonds and power-ups behave once put out: they return to the pool when the cube is
 * far past them, hang, fall and follow in the modes that drop them, and start afresh on each
 * activation. It also runs the coin's own turning, hovering and flying routines. The fixture steps
 * the scene once and leaves the run unstarted, so the cube keeps x = 0 and distances can be given
 * as plain numbers. Time is counted in frames of s.dt, 30 a second unless a test changes it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/gameplay/pickups/pickup_scene.h"
#include "tests/support/case_name.h"
#include "platform/services/services.h"

namespace Pellmora::Testing {
namespace {

class CollectUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Start();
    s.Step();
  }
  PickupScene s;
};

// The cube stands at x = 0 while the run has not started.
struct RangeCase {
  std::string type;
  float gap;  // how far the cube is past the unit
  bool returned;
  int powerCount;  // after the frame, with the unit counted when it was put out
};

class OutOfRangeTest : public CollectUnitTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(OutOfRangeTest, AUnitGoesBackOnlyWhenTheCubeIsStrictlyMoreThanSixPast) {
  const RangeCase& c = GetParam();
  ASSERT_EQ(s.CubeAt().x, 0.0f);
  // The cube is at x = 0, so a unit at -gap lies exactly gap behind it.
  GameObject* unit = s.PutOut(c.type, {-c.gap, 1, 0});
  s.Step();
  EXPECT_EQ(unit->inPoolStock, c.returned);
  EXPECT_EQ(s.gm->PowerCount, c.powerCount);
  // Five more frames would expose a second decrement for a unit that has already gone back.
  s.Step(5);
  EXPECT_EQ(s.gm->PowerCount, c.powerCount) << "the count is given back once";
}

// The smallest float above 6: paired with 6 itself, it tells a strict comparison from one that
// includes the limit.
const float kJustPast = std::nextafter(6.0f, 7.0f);

INSTANTIATE_TEST_SUITE_P(Gaps, OutOfRangeTest,
                         ::testing::Values(RangeCase{"Diamond", 6.0f, false, 0},
                                           RangeCase{"Diamond", kJustPast, true, 0},
                                           RangeCase{"CoinPower", 6.0f, false, 1},
                                           RangeCase{"CoinPower", kJustPast, true, 0},
                                           RangeCase{"SlowPower", 9.0f, true, 0}),
                         [](const auto& info) { const auto& c = info.param; return CaseName(c.type, "past", c.gap); });

TEST_F(CollectUnitTest, InTheEndlessCourseAUnitStaysWhereItWasPlaced) {
  GameObject* diamond = s.PutOut("Diamond", {3, 3, 0});
  // Two seconds, well beyond the 0.2 s hang, so a fall would have shown by now.
  s.Step(60);
  EXPECT_EQ(diamond->transform.position(), (Vector3{3, 3, 0}));
}

// In modes 1 and 2 a dropped unit hangs for 0.2 s, falls at 7.5 a second to the ground line, then follows
// the cube at 5 a second.
struct FallCase {
  int mode;
  float startY;
};

class FallDownTest : public CollectUnitTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallDownTest, HangsThenFallsToTheGroundThenFollowsTheCube) {
  const FallCase& c = GetParam();
  // Set before the unit is put out, because a unit taken in mode 0 does not fall even if the mode
  // changes later.
  RunState::Of(s.engine).gameMode = GameMode{c.mode};
  const Vector3 start{5, c.startY, 0};
  GameObject* diamond = s.PutOut("Diamond", start);
  auto* unit = diamond->GetComponent<CollectUnitController>();
  const int hang = 6;  // 0.2 s at 30 frames a second
  // Runs five steps only; the sixth completes the 0.2 s and already makes the first drop.
  for (int i = 1; i < hang; ++i) {
    s.Step();
    ASSERT_EQ(diamond->transform.position(), start) << "hanging, frame " << i;
  }
  float y = c.startY;
  const float drop = CollectUnitController::fallSpeed * s.dt;
  int frames = 0;
  // Each frame drops 7.5 / 30 = 0.25, so a start at 3 takes about twelve frames, the last one
  // clamped at the ground. Starts at 0 or below skip this loop.
  while (y > 0) {
    s.Step();
    y = std::max(0.0f, y - drop);
    ASSERT_NEAR(diamond->transform.position().y, y, 1e-4f) << "falling, frame " << frames;
    ASSERT_EQ(diamond->transform.position().x, start.x) << "falls straight down";
    ASSERT_FALSE(unit->IsFollow);
    ++frames;
  }
  // Landing and following are separate frames: this step only switches following on and leaves the
  // height as it was.
  s.Step();
  EXPECT_TRUE(unit->IsFollow) << "on the ground it starts following";
  EXPECT_EQ(diamond->transform.position().y, std::min(0.0f, c.startY)) << "one already below the line stays there";
  const float before = (diamond->transform.position() - s.CubeAt()).Magnitude();
  s.Step();
  const float after = (diamond->transform.position() - s.CubeAt()).Magnitude();
  EXPECT_LT(after, before);
  // Three seconds at 5 a second cover 15 units, far more than the roughly 5 left to the cube.
  s.Step(90);
  EXPECT_TRUE(diamond->inPoolStock) << "it reached the cube, which collected it";
  EXPECT_EQ(Services::Of(s.engine).wallet.Total(), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, FallDownTest,
                         ::testing::Values(FallCase{1, 3.0f}, FallCase{2, 3.0f}, FallCase{1, 0.0f},
                                           FallCase{2, -0.5f}),
                         [](const auto& info) { const auto& c = info.param; return CaseName("mode", c.mode, "from", c.startY); });

TEST_F(CollectUnitTest, AUnitTheMagnetCatchesMidFallStopsFalling) {
  RunState::Of(s.engine).gameMode = GameMode::Sheets;
  GameObject* diamond = s.PutOut("Diamond", {5, 4, 0});
  // Five frames of hanging and five drops of 0.25 bring it from 4 to about 2.75.
  s.Step(10);  // falling by now
  const float y = diamond->transform.position().y;
  ASSERT_LT(y, 4.0f);
  auto* unit = diamond->GetComponent<CollectUnitController>();
  // Sets the flag directly in place of a magnet, so the fall is interrupted at a known height.
  unit->IsFollow = true;
  s.Step();
  const Vector3 p = diamond->transform.position();
  const Vector3 toward = s.CubeAt() - Vector3{5, y, 0};
  // One frame of following: 5 * dt along the line to the cube, nothing more.
  EXPECT_NEAR((p - Vector3{5, y, 0}).Magnitude(), 5 * s.dt, 1e-4f);
  // The product is positive when the height changed toward the cube, whether that is up or down;
  // the small margin allows for rounding.
  EXPECT_GT((p.y - y) * toward.y, -1e-6f) << "no fall on top of the follow";
}

TEST_F(CollectUnitTest, EachActivationResetsFollowingAndFollowSpeed) {
  GameObject* diamond = s.PutOut("Diamond", {3, 2, 0});
  // Leaves the unit dirty on purpose, so that only a reset on activation can clear the flag.
  diamond->GetComponent<CollectUnitController>()->IsFollow = true;
  s.pool->Return(diamond);
  GameObject* again = s.PutOut("Diamond", {3, 2, 0});
  // Stock is first in, first out: walk the ring round until the same diamond comes back.
  while (again != diamond) {
    // Goes back before the next is taken, so the search never holds more than one diamond.
    s.pool->Return(again);
    again = s.PutOut("Diamond", {3, 2, 0});
  }
  EXPECT_FALSE(again->GetComponent<CollectUnitController>()->IsFollow);
  s.Step(10);
  EXPECT_EQ(again->transform.position(), (Vector3{3, 2, 0}));
}

// The coin routines are looks that nothing in the gameplay starts; a scene or a front end may.
TEST_F(CollectUnitTest, ACoinTurnsTwoDegreesAFrameWhateverTheFrameTime) {
  GameObject* diamond = s.PutOut("Diamond", {3, 2, 0});
  auto* coin = diamond->GetComponent<CoinController>();
  coin->StartRoutine(coin->Rotate());
  s.Step(10);
  // Halves the frame time midway; a turn scaled by time would fall short of 2 degrees in the later
  // frames.
  s.dt = 1.0f / 60.0f;
  s.Step(10);
  EXPECT_NEAR(diamond->transform.eulerAngles.y, 2 + 20 * 2.0f, 1e-3f) << "the first turn runs when started";
}

TEST_F(CollectUnitTest, ACoinHoversHalfAUnitEachSecondUntilItFliesUpIntoTheWallet) {
  GameObject* parking = s.engine.CreateObject("CoinWallet");
  parking->transform.SetPosition({-40, -40, 0});
  Services::Of(s.engine).wallet.parkingObject = parking;
  GameObject* diamond = s.PutOut("Diamond", {3, 2, 0});
  auto* coin = diamond->GetComponent<CoinController>();
  auto* collider = diamond->GetComponent<Collider>();
  // Switched off here so that the last check shows parking switches it on again.
  collider->enabled = false;
  coin->StartRoutine(coin->Bounce());
  // The bottom starts at 3, above the hover's highest point of 2.5, so the first sample replaces
  // it.
  float top = 2, bottomAfterTop = 3;
  for (int i = 0; i < 45; ++i) {
    s.Step();
    const float y = diamond->transform.position().y;
    EXPECT_GE(y, 2.0f - 1e-4f);
    top = std::max(top, y);
    // The rise takes the first half second, 15 frames; sampling later keeps the starting height
    // from passing as the return.
    if (i > 15) bottomAfterTop = std::min(bottomAfterTop, y);
  }
  EXPECT_NEAR(top, 2.5f, 1e-4f);
  EXPECT_NEAR(bottomAfterTop, 2.0f, 0.02f) << "the second half of the cycle brings it back down";

  coin->GoUp();
  const float from = diamond->transform.position().y;
  // One frame short of the 15 that make 0.5 s, so the coin is still active, about 9.33 up.
  s.Step(14);
  EXPECT_TRUE(diamond->activeSelf());
  EXPECT_NEAR(diamond->transform.position().y, from + 10 * 14 / 15.0f, 0.02f) << "the hover stopped; it only rises";
  s.Step();
  EXPECT_FALSE(diamond->activeSelf()) << "10 units up in 0.5 s, then parked";
  EXPECT_EQ(diamond->parent(), parking);
  EXPECT_EQ(diamond->transform.position(), (Vector3{0, 0, 0}));
  EXPECT_TRUE(collider->enabled);
  Services::Of(s.engine).wallet.parkingObject = nullptr;
}

}  // namespace
}  // namespace Pellmora::Testing

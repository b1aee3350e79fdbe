/*
 * Checks when a dash begins, where it ends and what it pays in points and sounds. An ordinary dash
 * takes its goal from MileStoneList; a super dash follows TargetList in mode 1, and in mode 0 runs
 * from one stop point to the next without taps. StepDash holds the super steps left. The tests let
 * the scene settle first and then overwrite these lists, counters and flags, so the course does
 * not decide the result.
 */
#include <gtest/gtest.h>

#include "tests/support/mini_scene.h"
#include "platform/services/services.h"

namespace Pellmora::Testing {
namespace {

// A run in mode 1 on the game's own view, with the cube waiting for taps, the cooldown long over.
struct DashScene : MiniScene {
  DashScene() {
    // The view is chosen before Start so that the scene begins with it.
    cameraX = kGameViewX;
    Start();
    Play(1);
    Step(10);
  }
  int Points() const { return static_cast<int>(Services::Of(engine).score.Current()); }
  int DashSounds() const { return Services::Of(engine).sound.Plays(SoundId::Dash); }
};

TEST(Dash, TheCooldownIsRefusedAtEquality) {
  DashScene s;
  PlayerController& p = s.Cube();
  p.timeCooldown = 0.5f;
  p.timeTap = 0.5f - s.dt;  // the frame's own dt brings it to exactly the cooldown
  s.engine.input.Tap();
  p.timeTap = 0.5f;
  // Calling TapTest directly keeps a frame from adding its time to timeTap. The refused tap stays
  // pending, so the second call can begin the dash without another tap: 0.5 is refused against a
  // cooldown of 0.5, and 0.5001 passes.
  p.TapTest();
  EXPECT_FALSE(p.IsDash);
  p.timeTap = 0.5001f;
  p.TapTest();
  EXPECT_TRUE(p.IsDash);
}

TEST(Dash, TwoTapsInOneFrameBeginOneDash) {
  DashScene s;
  // Both taps go straight to the input, so a single frame sees them together.
  s.engine.input.Tap();
  s.engine.input.Tap();
  s.Step();
  EXPECT_TRUE(s.Cube().IsDash);
  // Beginning a dash sets the time since the last tap back to zero.
  EXPECT_EQ(s.Cube().timeTap, 0.0f);
  EXPECT_EQ(s.Cube().MileStoneList.size(), 1u) << "the target stays in the list while the dash runs";
}

TEST(Dash, ATargetAtOrLeftOfTheCubeArrivesNextFrame) {
  DashScene s;
  PlayerController& p = s.Cube();
  // The goal lies behind the cube, so the dash counts as arrived at once: it scores and uses up
  // the stop point, but does not pull the cube back to it.
  p.MileStoneList = {p.transform().position().x - 1};
  s.Tap();
  EXPECT_TRUE(p.IsDash);
  float x = p.transform().position().x;
  s.Step();
  EXPECT_FALSE(p.IsDash);
  EXPECT_EQ(p.transform().position().x, x);
  EXPECT_EQ(s.Points(), 1);
  EXPECT_EQ(s.DashSounds(), 1);
  EXPECT_TRUE(p.MileStoneList.empty());
}

TEST(Dash, ThePointComesTheFrameAfterTheCubeReachesItsTarget) {
  DashScene s;
  PlayerController& p = s.Cube();
  p.MileStoneList = {5.0f};  // short of the wall, which a dash to x = 7 meets in this view
  s.Tap();
  int frames = 0;
  while (p.transform().position().x < 5.0f && frames < 100) {
    EXPECT_EQ(s.Points(), 0);
    s.Step();
    ++frames;
  }
  // The cube lands on the goal exactly instead of overshooting. Arrival is noticed a frame later,
  // and that frame pays the point, moves LimitLeft up to the goal and ends the dash.
  ASSERT_FLOAT_EQ(p.transform().position().x, 5.0f);
  EXPECT_EQ(s.Points(), 0) << "the frame that reaches the target only moves";
  EXPECT_TRUE(p.IsDash);
  s.Step();
  EXPECT_EQ(s.Points(), 1);
  EXPECT_FLOAT_EQ(p.LimitLeft, 5.0f);
  EXPECT_FALSE(p.IsDash);
  EXPECT_EQ(p.StepDash, 0);
  EXPECT_FALSE(p.IsSuper);
}

TEST(Dash, ATapWithNoStopPointLeftBeginsNoDash) {
  DashScene s;
  PlayerController& p = s.Cube();
  p.MileStoneList.clear();
  s.Tap();
  EXPECT_FALSE(p.IsDash);
}

TEST(SuperDash, AModeZeroChainFromEightScoresNineAndOnlyTheLastIsSilent) {
  MiniScene s;
  s.Start();
  s.Play(0);
  s.Step(10);
  PlayerController& p = s.Cube();
  RunState::Of(s.engine).mileStones = 1e6f;  // keep the course out of the way
  p.MileStoneList.clear();
  // Twelve stops, two units apart, are more than the chain can use, so it ends by its step count
  // and not for want of stops.
  for (int i = 0; i < 12; ++i) p.MileStoneList.push_back(p.transform().position().x + 2.0f * (i + 1));
  p.IsSuper = true;
  // Eight steps give nine arrivals, because the chain still makes one dash after the count has
  // reached zero. That leaves 12 - 9 = 3 stops and plays 8 sounds for 9 points.
  p.StepDash = 8;
  int lastSounds = 0;
  int silentArrivals = 0;
  for (int f = 0; f < 600 && p.IsSuper; ++f) {
    long before = static_cast<long>(Services::Of(s.engine).score.Current());
    s.Step();
    long now = static_cast<long>(Services::Of(s.engine).score.Current());
    int sounds = Services::Of(s.engine).sound.Plays(SoundId::Dash);
    // An arrival is silent when the score rose in this frame but the count of dash sounds did not.
    if (now > before && sounds == lastSounds) ++silentArrivals;
    lastSounds = sounds;
  }
  EXPECT_FALSE(p.IsSuper);
  EXPECT_EQ(Services::Of(s.engine).score.Current(), 9);
  EXPECT_EQ(p.MileStoneList.size(), 3u);
  EXPECT_EQ(Services::Of(s.engine).sound.Plays(SoundId::Dash), 8);
  EXPECT_EQ(silentArrivals, 1);
  EXPECT_EQ(p.StepDash, 0);
}

// One stop point against eight steps: running out of stops must end super mode and clear the
// unused steps, or the cube would stay super with nowhere to go.
TEST(SuperDash, AChainThatRunsOutOfStopPointsEnds) {
  MiniScene s;
  s.Start();
  s.Play(0);
  s.Step(10);
  PlayerController& p = s.Cube();
  RunState::Of(s.engine).mileStones = 1e6f;
  p.MileStoneList = {p.transform().position().x + 1};
  p.IsSuper = true;
  p.StepDash = 8;
  s.Step(60);
  EXPECT_FALSE(p.IsSuper);
  EXPECT_EQ(p.StepDash, 0);
  EXPECT_TRUE(p.MileStoneList.empty());
}

TEST(SuperDash, WithNoTargetItEndsAtOnceAndKeepsSuper) {
  DashScene s;
  PlayerController& p = s.Cube();
  p.IsSuper = true;
  p.StepDash = 3;
  // The dash flag is set by hand because the case is a super dash already under way with an empty
  // target list. It ends without a point, a sound or the loss of a step.
  p.IsDash = true;
  s.Step();
  EXPECT_FALSE(p.IsDash);
  EXPECT_TRUE(p.IsSuper);
  EXPECT_EQ(p.StepDash, 3);
  EXPECT_EQ(s.Points(), 0);
  EXPECT_EQ(Services::Of(s.engine).sound.TotalPlays(), 0);
}

TEST(SuperDash, FliesAtTheFirstAddedTarget) {
  DashScene s;
  PlayerController& p = s.Cube();
  GameObject* far = s.engine.CreateObject("far");
  far->transform.SetPosition({6, 4, 0});
  GameObject* near = s.engine.CreateObject("near");
  near->transform.SetPosition({1, 1, 0});
  // The farther target is added first, so a choice by distance would end at (1, 1) instead of (6,
  // 4). The dash has to match the height as well as x.
  p.TargetList = {&far->transform, &near->transform};
  p.IsSuper = true;
  p.StepDash = 1;
  s.Tap();
  for (int i = 0; i < 100 && p.IsDash; ++i) s.Step();
  EXPECT_NEAR(p.transform().position().x, 6, 1e-4f);
  EXPECT_NEAR(p.transform().position().y, 4, 1e-4f);
}

}  // namespace
}  // namespace Pellmora::Testing

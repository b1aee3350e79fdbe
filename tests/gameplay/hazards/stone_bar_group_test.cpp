/*
 * Checks a group of three vertically drifting bars: how the group's height picks their direction,
 * when they start to move, how they are recycled round a ring, and how one bar shakes apart from
 * the rest. Place takes a group from the scene's pool, stores it in the fixture and steps past its
 * set-up, and the tests then read bar heights, pointer and tail frame by frame. Tests that place
 * several groups return each one before the next, so the stored group is the one under test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/gameplay/hazards/course_pieces.h"

namespace Pellmora::Testing {
namespace {

class BarGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Start();
    s.Step();
  }
  // Takes a group, places it, and lets its 0.1 s set-up run.
  StoneBarGroupController* Place(Vector3 at) {
    GameObject* g = s.TakeAt("BarGroup", at);
    group = g->GetComponent<StoneBarGroupController>();
    // Three frames at 30 a second make the 0.1 s; reading positions any earlier would see bars
    // that are not laid out yet.
    s.Step(3);
    return group;
  }
  float BarY(int i) const { return group->barTrans[static_cast<std::size_t>(i)]->position().y; }
  // Writes the bars' own speeds and leaves the group's speedVer alone, so recycling goes on while
  // the drift stops.
  void SetBarSpeeds(float v) {
    for (StoneBarController* b : group->stoneBarController) b->SpeedVer = v;
  }

  CourseScene s{7, 2};
  StoneBarGroupController* group = nullptr;
};

TEST_F(BarGroupTest, TheGroupsYSetsTheDirection) {
  struct Case {
    float gy;
    bool rises;
  };
  // Zero falls and -0.01 rises, which pins the test as strictly below zero.
  const Case cases[] = {{0.0f, false}, {-0.01f, true}, {4.0f, false}, {-4.0f, true}, {-5.0f, true}};
  for (const Case& c : cases) {
    Place({10, c.gy, 0});
    Vector3 dir = c.rises ? Vector3::Up() : Vector3::Down();
    EXPECT_EQ(group->dirVer, dir) << "gy = " << c.gy;
    EXPECT_EQ(group->pointer, c.rises ? 2 : 0) << "gy = " << c.gy;
    EXPECT_EQ(group->tail, c.rises ? 0 : 2) << "gy = " << c.gy;
    // Bar 1 is neither pointer nor tail after the set-up, so its change of height is pure drift
    // and no recycling jump.
    float before = BarY(1);
    s.Step();
    EXPECT_EQ(BarY(1) > before, c.rises) << "gy = " << c.gy;
    for (StoneBarController* b : group->stoneBarController) {
      EXPECT_EQ(b->DirVer, dir);
      EXPECT_EQ(b->SpeedVer, group->speedVer);
    }
    s.pool->Return(&group->gameObject());
  }
}

TEST_F(BarGroupTest, OnFirstUseTheBarsStandStillUntilTheSetUp) {
  GameObject* g = s.TakeAt("BarGroup", {10, -1, 0});
  group = g->GetComponent<StoneBarGroupController>();
  ASSERT_EQ(group->barTrans.size(), 3u);
  const float y0 = BarY(0), y2 = BarY(2);
  s.Step(2);
  EXPECT_EQ(BarY(0), y0);
  EXPECT_EQ(BarY(2), y2);
  // The speed is already 3 here, so the standstill before the set-up does not come from a zero
  // speed.
  EXPECT_EQ(group->stoneBarController[0]->SpeedVer, 3.0f) << "set at the bar's first activation";
  s.Step();  // 0.1 s after the take
  // The set-up lays the bars at 0.5, 5 and 9.5 above the group's y: with -1 that gives -0.5, 4 and
  // 8.5.
  EXPECT_FLOAT_EQ(BarY(0), -0.5f);
  EXPECT_FLOAT_EQ(BarY(1), 4.0f);
  EXPECT_FLOAT_EQ(BarY(2), 8.5f);
}

// The worked example: a rising group at gy = -1.
TEST_F(BarGroupTest, ARisingGroupRecyclesItsTopBarBelowTheBottomBar) {
  Place({10, -1, 0});
  EXPECT_FLOAT_EQ(BarY(0), -0.5f);
  EXPECT_FLOAT_EQ(BarY(1), 4.0f);
  EXPECT_FLOAT_EQ(BarY(2), 8.5f);
  SetBarSpeeds(0);  // hold the bars to see the recycling alone
  s.Step();
  EXPECT_FLOAT_EQ(BarY(2), -5.0f) << "8.5 > 7.5: one spacing below bar 0";
  EXPECT_EQ(group->pointer, 1);
  // The tail names the bar that the recycled one joined, not the recycled bar itself.
  EXPECT_EQ(group->tail, 0);
  s.Step();
  EXPECT_EQ(group->pointer, 1) << "bar 1 at 4.0 stays";
  EXPECT_FLOAT_EQ(BarY(1), 4.0f);
}

// Around the ring, frame by frame: a bar is recycled exactly when, at the start of the group's step, the
// pointer bar is beyond the limit (strictly), at most one per frame, to one spacing past the tail bar.
void RunRing(CourseScene& s, StoneBarGroupController* group, bool rising, const std::vector<int>& order) {
  std::vector<int> recycled;
  // The cap of 600 frames stops a ring that never recycles; the order check at the end then fails
  // on the short list.
  for (int frame = 0; frame < 600 && recycled.size() < order.size(); ++frame) {
    const int pointer = group->pointer;
    const float y = group->barTrans[static_cast<std::size_t>(pointer)]->position().y;
    const bool due = rising ? y > StoneBarGroupController::topLimit : y < StoneBarGroupController::botLimit;
    s.Step();
    ASSERT_EQ(group->pointer != pointer, due) << "frame " << frame << ", bar " << pointer << " at " << y;
    if (!due) continue;
    recycled.push_back(pointer);
    // Both heights are read after the same step, so a drift shared by the two bars cancels out of
    // the spacing.
    const float joined = group->barTrans[static_cast<std::size_t>(group->tail)]->position().y;
    const float now = group->barTrans[static_cast<std::size_t>(pointer)]->position().y;
    EXPECT_NEAR(now, joined + (rising ? -4.5f : 4.5f), 1e-4f);
    for (Transform* bar : group->barTrans) EXPECT_FLOAT_EQ(bar->position().x, 10);
  }
  EXPECT_EQ(recycled, order);
}

TEST_F(BarGroupTest, EachGroupGoesRoundItsRingInItsDirection) {
  struct Case {
    const char* what;
    float gy;
    bool rising;
    std::vector<int> order;
    float topBar;  // bar 2's place after the set-up
  };
  // The third group's top bar starts at 5.5 and must climb 2 more to reach the limit of 7.5, while
  // the first one's starts beyond it at 8.5.
  const Case cases[] = {
      {"rising: two, one, zero", -1, true, {2, 1, 0, 2, 1, 0, 2}, 8.5f},
      {"falling: zero, one, two", 4, false, {0, 1, 2, 0, 1, 2, 0}, 13.5f},
      {"deep and rising: waits for its top bar to pass the limit", -4, true, {2, 1, 0}, 5.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Place({10, c.gy, 0});
    EXPECT_FLOAT_EQ(BarY(2), c.topBar);
    RunRing(s, group, c.rising, c.order);
    s.pool->Return(&group->gameObject());
  }
}

TEST_F(BarGroupTest, AShakingBarHoldsStillWhileTheOthersMoveOn) {
  Place({10, -5, 0});
  s.Step(5);
  const Vector3 began = group->barTrans[1]->position();
  const float otherBefore = BarY(0);
  group->stoneBarController[1]->DoShake();
  s.Step(4);
  EXPECT_LE((group->barTrans[1]->position() - began).Magnitude(), 0.1f * 1.0001f);
  EXPECT_NEAR(BarY(0) - otherBefore, 4 * group->speedVer * s.dt, 1e-4f);
  s.Step();
  // The fifth frame puts the bar back exactly where the shake began, without the drift it missed
  // meanwhile.
  EXPECT_EQ(group->barTrans[1]->position(), began);
}

TEST_F(BarGroupTest, TheCubeShakesOnlyTheBarItTouches) {
  Place({10, -5, 0});
  // With the drift stopped, the untouched bars must keep their set-up heights of -4.5 and 4.5
  // exactly.
  SetBarSpeeds(0);
  PlaceBox(s.engine, "Probe", "Player", {10, BarY(1), 0});
  s.Step();
  EXPECT_NE(group->barTrans[1]->position(), group->stoneBarController[1]->originalPos);
  EXPECT_FLOAT_EQ(BarY(0), -4.5f);
  EXPECT_FLOAT_EQ(BarY(2), 4.5f);
}

}  // namespace
}  // namespace Pellmora::Testing

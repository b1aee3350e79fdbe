/*
 * Tests how static and floating stones answer a touch, how floating stones turn at their height
 * limits, and when course pieces return to the pool. A probe box tagged as the player is moved
 * onto a stone and away again, and the stone's distance from its home shows whether it shakes.
 * Static stones answer one contact per activation; floating ones answer each new contact. Taking a
 * piece from the pool activates it, which resets its shake count or draws a new direction, so
 * several tests return and retake the same object.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/gameplay/hazards/course_pieces.h"

namespace Pellmora::Testing {
namespace {

// Stones and floating stones on a course scene, touched by a "Player"-tagged probe that the test moves
// (the cube itself bounces, which would blur when a contact begins).
class StoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Start();
    s.Step();
    probe = PlaceBox(s.engine, "Probe", "Player", far, {0.5f, 0.5f});
  }
  // Moving the probe is not enough: the contact, and the shake it starts, come with the step.
  void Touch(Vector3 at) {
    probe->transform.SetPosition(at);
    s.Step();
  }
  // The step lets the contact end; without it the next Touch() would continue the old contact
  // instead of beginning a new one.
  void Leave() {
    probe->transform.SetPosition(far);
    s.Step();
  }
  // Frames from now on in which `o` stands off `home`, until it rests there.
  int ShakenFrames(GameObject* o, Vector3 home) {
    // Looks before each step, so the frame of the contact itself is counted. The loop runs its
    // full 60 frames, 2 s, which also leaves a shaken stone at rest for the caller.
    int n = 0;
    for (int i = 0; i < 60; ++i, s.Step())
      if (o->transform.position() != home) ++n;
    return n;
  }

  CourseScene s{7, 1};  // one of each: a returned piece is the next one handed out
  GameObject* probe = nullptr;
  const Vector3 far{-50, 2, 0};
};

TEST_F(StoneTest, AStaticStoneShakesOnceForEachActivation) {
  const Vector3 home{8, 1.5f, 0};
  GameObject* stone = s.TakeAt("Stone", home);
  auto* ctl = stone->GetComponent<ObstacleController>();
  // The stone's box spans 1.5 to 2.5 in height, so a probe centred at 1.8 overlaps it.
  Touch({8, 1.8f, 0});
  EXPECT_EQ(ctl->numberShake, 1);
  EXPECT_EQ(ShakenFrames(stone, home), 5) << "0.15 s at 30 frames: the contact step and 4 more";
  EXPECT_EQ(stone->transform.position(), home);

  Leave();
  Touch({8, 1.8f, 0});
  EXPECT_EQ(ctl->numberShake, 1);
  EXPECT_EQ(ShakenFrames(stone, home), 0) << "a second contact in one activation does not shake";

  Leave();
  s.pool->Return(stone);
  ASSERT_EQ(s.TakeAt("Stone", home), stone) << "the only stone back in stock comes out again";
  EXPECT_EQ(ctl->numberShake, 0);
  Touch({8, 1.8f, 0});
  EXPECT_GT(ShakenFrames(stone, home), 0) << "a stone handed out again shakes again";
}

TEST_F(StoneTest, AnyOtherTagLeavesTheStoneStill) {
  const Vector3 home{8, 0, 0};
  GameObject* column = s.TakeAt("StoneColumn", home);
  // The column's box reaches from 0 to 4 and the probe goes to 1, so the two do overlap; the tag
  // alone makes the difference.
  probe->tag = "Diamond";
  Touch({8, 1, 0});
  EXPECT_EQ(column->GetComponent<ObstacleController>()->numberShake, 0);
  EXPECT_EQ(ShakenFrames(column, home), 0);
}

TEST_F(StoneTest, DoShakeShakesWhateverTheCountAndLeavesIt) {
  const Vector3 home{8, 0, 0};
  GameObject* stone = s.TakeAt("Stone", home);
  auto* ctl = stone->GetComponent<ObstacleController>();
  // Any count above zero would stop a shake by contact. DoShake() neither reads nor raises it.
  ctl->numberShake = 5;
  ctl->DoShake();
  EXPECT_NE(stone->transform.position(), home);
  EXPECT_EQ(ctl->numberShake, 5);
  // Called for its 60 frames, to let the shake run out; the count it returns is not needed.
  ShakenFrames(stone, home);
  EXPECT_EQ(stone->transform.position(), home);
}

TEST_F(StoneTest, TheCubeDiesOnAStoneAndTheStoneStillShakes) {
  PlayerController& cube = s.Cube();
  // Untagged, the probe cannot cause the shake, so the count of 1 below comes from the cube.
  probe->tag = "Untagged";
  Vector3 at = cube.transform().position();
  // Set 1 below the cube, the 4-high column reaches to 3 above it and so covers the cube's centre.
  GameObject* column = s.TakeAt("StoneColumn", {at.x, at.y - 1, 0});
  s.Step();
  EXPECT_TRUE(cube.IsDie());
  EXPECT_EQ(column->GetComponent<ObstacleController>()->numberShake, 1);
}

TEST_F(StoneTest, AFloatingStoneShakesOnEveryContact) {
  GameObject* fs = s.TakeAt("FloatStone", {8, 2, 0});
  auto* ctl = fs->GetComponent<FloatStoneController>();
  // Without vertical speed the shake is the only motion, so home stays {8, 2, 0} through all three
  // contacts.
  ctl->speedVer = 0;
  for (int i = 0; i < 3; ++i) {
    Touch({8, 2.3f, 0});
    EXPECT_NE(fs->transform.position(), ctl->originalPos) << "contact " << i;
    EXPECT_EQ(ShakenFrames(fs, {8, 2, 0}), 5);
    Leave();
  }
}

TEST_F(StoneTest, AFloatingStoneTurnsAtOrAboveItsTopAndBelowItsBottom) {
  struct Case {
    float y;
    bool up;
    bool upAfter;
  };
  // A turn needs both the height and the matching direction. Without the direction test, a stone
  // already beyond a limit would flip again in each frame and hang there instead of coming back.
  const Case cases[] = {
      {5.0f, true, false},     // the upper turn is inclusive
      {4.999f, true, true},    //
      {0.5f, false, false},    // the lower turn is exclusive
      {0.499f, false, true},   //
      {5.5f, false, false},    // above the top while moving down: keeps going down
      {0.2f, true, true},      // below the bottom while moving up: keeps going up
      {6.0f, true, false},     //
  };
  GameObject* fs = s.TakeAt("FloatStone", {8, 2, 0});
  auto* ctl = fs->GetComponent<FloatStoneController>();
  ctl->speedVer = 0;  // hold the height: the step still tests the turns
  for (const Case& c : cases) {
    fs->transform.SetPosition({8, c.y, 0});
    ctl->isUp = c.up;
    // `isUp` and `dirVer` hold the same fact twice, so a test that sets one must set the other to
    // match.
    ctl->dirVer = c.up ? Vector3::Up() : Vector3::Down();
    s.Step();
    EXPECT_EQ(ctl->isUp, c.upAfter) << "y = " << c.y;
    EXPECT_EQ(ctl->dirVer, c.upAfter ? Vector3::Up() : Vector3::Down()) << "y = " << c.y;
  }
}

TEST_F(StoneTest, AFloatingStoneFloatsBetweenItsTurns) {
  GameObject* fs = s.TakeAt("FloatStone", {8, 1, 0});
  auto* ctl = fs->GetComponent<FloatStoneController>();
  const float step = ctl->speedVer * s.dt;
  float lowest = 100, highest = -100;
  int turns = 0;
  bool wasUp = ctl->isUp;
  for (int i = 0; i < 300; ++i) {
    s.Step();
    float y = fs->transform.position().y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    turns += ctl->isUp != wasUp;
    wasUp = ctl->isUp;
    EXPECT_FLOAT_EQ(fs->transform.position().x, 8);
  }
  EXPECT_GE(turns, 5);
  // The stone moves in whole steps, so it reaches or passes a limit before it turns, by less than
  // one step at the top and at most one at the bottom.
  EXPECT_GE(highest, FloatStoneController::maxY);
  EXPECT_LT(highest, FloatStoneController::maxY + step + 1e-4f);
  EXPECT_LT(lowest, FloatStoneController::minY);
  EXPECT_GE(lowest, FloatStoneController::minY - step - 1e-4f);
}

TEST_F(StoneTest, EachActivationDrawsAFreshDirection) {
  int ups = 0;
  const int n = 400;
  for (int i = 0; i < n; ++i) {
    GameObject* fs = s.TakeAt("FloatStone", {8, 2, 0});
    ups += fs->GetComponent<FloatStoneController>()->isUp;
    s.pool->Return(fs);
  }
  // For a fair draw, 400 tries give 200 on average with a standard deviation of 10, so the margin
  // of 50 is five deviations wide.
  EXPECT_NEAR(ups, n / 2, 50);
}

TEST_F(StoneTest, AShakingFloatingStoneHoldsStillAndFloatsOnFromWhereTheShakeBegan) {
  GameObject* fs = s.TakeAt("FloatStone", {8, 1, 0});
  auto* ctl = fs->GetComponent<FloatStoneController>();
  // Activation draws the direction at random, so it is forced upward here to make the expected
  // height at the end definite.
  ctl->isUp = true;
  ctl->dirVer = Vector3::Up();
  s.Step(10);
  const Vector3 began = fs->transform.position();
  ctl->DoShake();
  for (int i = 0; i < 4; ++i) {
    s.Step();
    EXPECT_LE((fs->transform.position() - began).Magnitude(), 0.1f * 1.0001f) << "frame " << i;
  }
  // This frame only puts the stone back; floating resumes in the next one, so no movement is added
  // to the resting place.
  s.Step();
  EXPECT_EQ(fs->transform.position(), began) << "the shake ends where it began";
  s.Step();
  EXPECT_NEAR(fs->transform.position().y, began.y + ctl->speedVer * s.dt, 1e-5f) << "and floats on from there";
}

// Every course piece goes back to the pool in the first frame in which the cube is more than 6.0 past it.
TEST_F(StoneTest, EveryPieceStaysAtAGapOfSixAndGoesBackBeyondIt) {
  PlayerController& cube = s.Cube();
  for (const std::string& type : kHazardTypes) {
    GameObject* piece = s.TakeAt(type, {10, 2, 0});
    ASSERT_NE(piece, nullptr) << type;
    Vector3 c = cube.transform().position();
    cube.transform().SetPosition({16.0f, c.y, 0});
    s.Step(3);
    EXPECT_TRUE(piece->activeInHierarchy()) << type << " at a gap of exactly 6.0";
    EXPECT_FALSE(piece->inPoolStock) << type;
    cube.transform().SetPosition({16.001f, c.y, 0});
    s.Step();
    EXPECT_TRUE(piece->inPoolStock) << type << " beyond 6.0";
    EXPECT_FALSE(piece->activeInHierarchy()) << type;
    for (GameObject* child : piece->children()) EXPECT_FALSE(child->activeInHierarchy()) << type << " part";
    // Back to the start, or the next piece, placed at 10, would already be more than 6 behind the
    // cube and be returned at once.
    cube.transform().SetPosition({0, c.y, 0});
  }
}

}  // namespace
}  // namespace Pellmora::Testing

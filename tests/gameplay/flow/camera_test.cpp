/*
 * Checks when the camera moves and when it holds still, and how the boundary orders its corners.
 * Each test starts its own scene, and the camera tests compare the position before and after some
 * frames. One sets the shake's fields by hand to hit an exact moment.
 */
#include <gtest/gtest.h>

#include "tests/support/mini_scene.h"

namespace Pellmora::Testing {
namespace {

TEST(Camera, StandsStillInModesOneAndTwo) {
  for (int mode : {1, 2}) {
    MiniScene s;
    s.Start();
    Vector3 start = s.cameraObject->transform.position();
    s.Play(mode);
    s.Step(120);
    EXPECT_EQ(s.cameraObject->transform.position(), start);
  }
}

TEST(Camera, FollowsAlongXOnlyInModeZeroWhilePlaying) {
  MiniScene s;
  s.Start();
  Vector3 start = s.cameraObject->transform.position();
  s.Step(10);
  EXPECT_EQ(s.cameraObject->transform.position(), start) << "no follow before the run starts";
  s.Play(0);
  // A column is built once the cube passes mileStones - 1, so a mark this far out keeps any from
  // being built during these 60 frames.
  RunState::Of(s.engine).mileStones = 1e6f;
  s.Step(60);
  Vector3 now = s.cameraObject->transform.position();
  EXPECT_GT(now.x, start.x + 1);
  EXPECT_EQ(now.y, start.y);
  EXPECT_EQ(now.z, start.z);
}

TEST(Camera, TheDeathShakeStaysNearTheRestAndThenRests) {
  MiniScene s;
  s.dt = 1.0f / 60.0f;
  s.Start();
  s.Play(1);
  s.Step(10);
  Vector3 rest = s.cameraObject->transform.position();
  s.Cube().Die();
  bool moved = false;
  for (int i = 0; i < 5; ++i) {  // 0.1 s minus one frame of game time
    s.Step();
    Vector3 d = s.cameraObject->transform.position() - rest;
    EXPECT_LE(d.Magnitude(), 0.2f + 1e-5f);
    moved = moved || d.SqrMagnitude() > 0;
  }
  EXPECT_TRUE(moved);
  s.Step(2);
  EXPECT_EQ(s.cameraObject->transform.position(), rest);
  s.Step(30);
  EXPECT_EQ(s.cameraObject->transform.position(), rest);
}

TEST(Camera, NoOffsetWhenTheGatheredTimeIsExactlyTheDelay) {
  MiniScene s;
  s.Start();
  s.Step();
  auto* cam = s.cameraObject->GetComponent<CameraController>();
  cam->originalPos = {1, 1, 1};
  cam->currentShakeDuration = 1;
  // Adding this frame's delta brings the gathered time exactly to the delay, which is not yet
  // enough for an offset. The camera stands at 5 and rests at 1, so a return to rest would show
  // too.
  cam->timeShake = CameraController::timShakeDelay - s.engine.DeltaTime();
  s.cameraObject->transform.SetPosition({5, 5, 5});
  cam->Shake();
  EXPECT_EQ(s.cameraObject->transform.position(), (Vector3{5, 5, 5}));
}

TEST(Boundary, TheCornersPairUp) {
  MiniScene s;
  s.Start();
  const auto& b = BoundaryController::In(s.engine)->border;
  EXPECT_EQ(b[0].x, b[1].x);
  EXPECT_EQ(b[2].x, b[3].x);
  EXPECT_EQ(b[0].y, b[3].y);
  EXPECT_EQ(b[1].y, b[2].y);
  EXPECT_LT(b[0].x, b[2].x);
  EXPECT_LT(b[0].y, b[1].y);
  // The half height 3.6 doubled is 7.2, and 7.2 * 1280 / 720 gives a width of 12.8.
  EXPECT_NEAR(b[2].x - b[0].x, 3.6f * 2 * 1280.0f / 720.0f, 1e-4f);
}

}  // namespace
}  // namespace Pellmora::Testing

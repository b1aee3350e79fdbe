#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/scenery/sun_controller.h"
#include "tests/support/mini_scene.h"

namespace Pellmora::Testing {
namespace {

TEST(SunTest, HoldsItsPlaceOnScreenPastTheTopRightCornerWhileTheCameraFollowsAndTurnsSteadilyByTheGamesTime) {
  MiniScene s;
  s.stock = {};  // an empty course: the cube travels on and the camera follows it
  GameObject* sun = nullptr;
  s.extra = [&sun](Engine& e) {
    sun = e.CreateObject("Sun");
    sun->AddComponent<SunController>();
  };
  s.Start();
  s.Play(0);
  const Camera& camera = *s.engine.MainCamera();
  // One unit is 100 pixels (720 pixels show 7.2 units): one unit right of and below the corner.
  const Vector3 corner{static_cast<float>(s.engine.screenWidth) + 100, static_cast<float>(s.engine.screenHeight) - 100,
                       0};
  const float cameraStart = s.cameraObject->transform.position().x;
  const float turnStart = sun->transform.eulerAngles.z;
  float turnAt75 = 0;
  for (int i = 0; i < 150; ++i) {
    if (i == 75) turnAt75 = sun->transform.eulerAngles.z;
    s.Step();
    const Vector3 screen = camera.WorldToScreenPoint(sun->transform.position());
    ASSERT_NEAR(screen.x, corner.x, 0.05f) << "frame " << i;
    ASSERT_NEAR(screen.y, corner.y, 0.05f) << "frame " << i;
    ASSERT_EQ(sun->transform.position().z, 0.0f);
  }
  EXPECT_GT(s.cameraObject->transform.position().x - cameraStart, 3.0f) << "the camera did follow";
  // Turning, and as far in the second half as in the first; at 60 frames a second as far a second.
  const float firstHalf = turnAt75 - turnStart, secondHalf = sun->transform.eulerAngles.z - turnAt75;
  EXPECT_GT(firstHalf, 0.0f);
  EXPECT_NEAR(secondHalf, firstHalf, 1e-3f);
  const float before = sun->transform.eulerAngles.z;
  s.dt = 1.0f / 60;
  s.Step(150);
  EXPECT_NEAR(sun->transform.eulerAngles.z - before, firstHalf, 1e-2f) << "150 frames at 60 a second are 75 at 30";
}

}  // namespace
}  // namespace Pellmora::Testing

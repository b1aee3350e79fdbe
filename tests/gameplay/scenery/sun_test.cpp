#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/scenery/sun_controller.h"
#include "tests/support/mini_scene.h"

namespace Pellmora::Testing {
namespace {

TEST(SunTest, HoldsItsPlaceOnScreenPastTheTopRightCornerWhileTheCameraFollowsAndTurnsTenDegreesASecond) {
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
  const double timeStart = s.engine.GameTime();
  const float turnStart = sun->transform.eulerAngles.z;
  for (int i = 0; i < 150; ++i) {
    s.Step();
    const Vector3 screen = camera.WorldToScreenPoint(sun->transform.position());
    ASSERT_NEAR(screen.x, corner.x, 0.05f) << "frame " << i;
    ASSERT_NEAR(screen.y, corner.y, 0.05f) << "frame " << i;
    ASSERT_EQ(sun->transform.position().z, 0.0f);
  }
  EXPECT_GT(s.cameraObject->transform.position().x - cameraStart, 3.0f) << "the camera did follow";
  const double seconds = s.engine.GameTime() - timeStart;
  EXPECT_NEAR(sun->transform.eulerAngles.z - turnStart, 10 * seconds, 1e-3);
}

}  // namespace
}  // namespace Pellmora::Testing

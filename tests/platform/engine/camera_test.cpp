// The orthographic camera's screen-to-world conversion, which the boundary uses to measure the play area.
#include "platform/engine/camera.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "tests/platform/engine/engine_test_support.h"

namespace Pellmora::Testing {
namespace {

// Screen points are pixels from the bottom left with y upwards, and z is the distance in front of
// the camera. orthographicSize is half the height of the view in world units. For "Quarter", size
// 2 on 1000 x 500 shows 8 x 4 units, so pixel (250, 375) lies at ((0.25 - 0.5) * 8, (0.75 - 0.5) *
// 4) = (-2, 1).
struct ScreenCase {
  const char* name;
  int width, height;
  float orthographicSize;
  Vector3 cameraAt;
  Vector3 screen;
  Vector3 world;
};

class ScreenToWorldTest : public EngineTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenToWorldTest, MapsPixelsOntoTheViewAroundTheCamera) {
  const ScreenCase& c = GetParam();
  engine.screenWidth = c.width;
  engine.screenHeight = c.height;
  GameObject* o = engine.CreateObject("Main Camera");
  o->transform.SetPosition(c.cameraAt);
  auto* camera = o->AddComponent<Camera>();
  camera->orthographicSize = c.orthographicSize;
  ASSERT_EQ(engine.MainCamera(), camera);

  Vector3 w = camera->ScreenToWorldPoint(c.screen);
  EXPECT_NEAR(w.x, c.world.x, 1e-4f);
  EXPECT_NEAR(w.y, c.world.y, 1e-4f);
  // World z is the camera's z plus the screen z: "Centre" gives -10 + 10 = 0.
  EXPECT_NEAR(w.z, c.world.z, 1e-4f);

  // The way back is measured in pixels, so it needs a looser tolerance: at 720 / 10 = 72 pixels a
  // unit, an error of 1e-4 units is already 0.0072 pixels.
  Vector3 back = camera->WorldToScreenPoint(w);
  EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
  EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
}

// A 1280 x 720 screen with size 5 is 10 units high and 10 * 16 / 9 = 17.7778 wide.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenToWorldTest,
    ::testing::Values(
        ScreenCase{"Centre", 1280, 720, 5, {0, 0, -10}, {640, 360, 10}, {0, 0, 0}},
        ScreenCase{"BottomLeft", 1280, 720, 5, {0, 0, -10}, {0, 0, 0}, {-8.888889f, -5, -10}},
        ScreenCase{"TopRight", 1280, 720, 5, {0, 0, -10}, {1280, 720, 0}, {8.888889f, 5, -10}},
        ScreenCase{"MovedCamera", 1280, 720, 5, {3, 2.5f, -10}, {0, 720, 0}, {3 - 8.888889f, 7.5f, -10}},
        ScreenCase{"PortraitPhone", 720, 1280, 8, {0, 0, -10}, {720, 0, 0}, {4.5f, -8, -10}},
        ScreenCase{"Quarter", 1000, 500, 2, {0, 0, 0}, {250, 375, 0}, {-2, 1, 0}}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

TEST(CameraTest, MainCameraIsTheFirstCreated) {
  Engine engine;
  EXPECT_EQ(engine.MainCamera(), nullptr);
  auto* first = engine.CreateObject("A")->AddComponent<Camera>();
  engine.CreateObject("B")->AddComponent<Camera>();
  EXPECT_EQ(engine.MainCamera(), first);
}

}  // namespace
}  // namespace Pellmora::Testing

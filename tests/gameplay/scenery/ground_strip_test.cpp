/*
 * Checks the two movements of a ground strip: it copies a share of the camera's movement, and its
 * two ground pieces leapfrog so that the ground goes on ahead of the cube. Build makes the strip
 * with its children and starts the scene. Tests then move the camera or the cube by hand and step,
 * because the strip reacts to them frame by frame.
 */
#include <gtest/gtest.h>

#include "gameplay/scenery/scrolling_bg_controller.h"
#include "tests/support/mini_scene.h"
#include "tests/support/case_name.h"

namespace Pellmora::Testing {
namespace {

// A strip at the origin with pieces 5 wide at x 0 and 5 (a little off the ground line and the z plane,
// to see that a jump keeps y and flattens z), and a third child that only drifts.
class GroundStripTest : public ::testing::Test {
 protected:
  void Build(float paralaxSpeed) {
    s.stock = {};
    s.extra = [this, paralaxSpeed](Engine& e) {
      strip = e.CreateToAwaken("GroundStrip", "Untagged");
      strip->AddComponent<ScrollingBGController>()->paralaxSpeed = paralaxSpeed;
      const Vector3 at[3] = {{0, -0.2f, 0.4f}, {5, -0.2f, 0.4f}, {2, 1, 0}};
      for (int i = 0; i < 3; ++i) {
        GameObject* piece = e.CreateToAwaken("Piece", "Untagged");
        piece->SetParent(strip, GameObject::Keep::LocalPosition);
        piece->transform.localPosition = at[i];
        pieces[i] = piece;
      }
      // Awakened last, so the controller wakes with its speed and all three children in place.
      e.Awaken(strip);
    };
    s.Start();
    s.Step();
  }
  void CubeTo(float x) {
    // The strip sees the new cube position only when a frame runs.
    s.Cube().transform().SetPosition({x, 2, 0});
    s.Step();
  }
  float X(int piece) const { return pieces[piece]->transform.position().x; }

  MiniScene s;
  GameObject* strip = nullptr;
  GameObject* pieces[3] = {};
};

struct DriftCase {
  float paralaxSpeed;
  float cameraStep;  // per frame
};

class GroundStripDriftTest : public GroundStripTest, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(GroundStripDriftTest, CopiesItsShareOfTheCamerasMovement) {
  const DriftCase& c = GetParam();
  Build(c.paralaxSpeed);
  const Vector3 start = strip->transform.position();
  for (int i = 0; i < 20; ++i) {
    s.cameraObject->transform.Translate({c.cameraStep, 0, 0}, Space::World);
    s.Step();
  }
  const Vector3 now = strip->transform.position();
  // For example, 20 frames of 0.1 at a share of 0.5 move the strip by 1. A share of 0 leaves it
  // still while the camera travels 6.
  EXPECT_NEAR(now.x - start.x, 20 * c.cameraStep * c.paralaxSpeed, 1e-4f);
  EXPECT_EQ(now.y, start.y);
  EXPECT_NEAR(X(2) - now.x, 2, 1e-5f) << "its pieces go with it";
}

INSTANTIATE_TEST_SUITE_P(Speeds, GroundStripDriftTest,
                         ::testing::Values(DriftCase{0.5f, 0}, DriftCase{1, 0}, DriftCase{0.5f, 0.1f},
                                           DriftCase{0.25f, -0.2f}, DriftCase{0, 0.3f}),
                         [](const auto& info) { const auto& c = info.param; return CaseName("share", c.paralaxSpeed, "step", c.cameraStep); });

// A jump is triggered by the front piece's x. At 5 the rear piece goes from 0 to 10 and becomes
// the front one, so the next jump waits until the cube is at 10 and takes the other piece from 5
// to 15.
TEST_F(GroundStripTest, TheRearPieceJumpsTenAheadWhenTheCubeReachesTheFrontPiece) {
  Build(0.5f);
  CubeTo(4.99f);
  EXPECT_EQ(X(0), 0.0f) << "not yet";
  CubeTo(5.0f);
  EXPECT_EQ(pieces[0]->transform.position(), (Vector3{10, -0.2f, 0})) << "on equality: 10 on, same y, z flattened";
  EXPECT_EQ(X(1), 5.0f);
  CubeTo(9.5f);
  EXPECT_EQ(X(1), 5.0f) << "the front piece is now the one at 10";
  CubeTo(10.0f);
  EXPECT_EQ(X(1), 15.0f);
  EXPECT_EQ(X(0), 10.0f);
}

// The cube is far ahead at 40, so several jumps are due at once, but they are made one per frame
// and by turns: 0 to 10, then 5 to 15, and so on.
TEST_F(GroundStripTest, AtMostOneJumpAFrameAndOnlyTheFirstTwoChildrenCycle) {
  Build(0.5f);
  s.Cube().transform().SetPosition({40, 2, 0});
  s.Step();
  EXPECT_EQ(X(0), 10.0f);
  EXPECT_EQ(X(1), 5.0f);
  s.Step();
  EXPECT_EQ(X(1), 15.0f) << "one piece per frame catches up";
  // Ten more frames are enough for both pieces to catch up with the cube.
  s.Step(10);
  EXPECT_GE(X(0), 40.0f - 10);
  EXPECT_EQ(X(2), 2.0f) << "a third child never jumps";
}

}  // namespace
}  // namespace Pellmora::Testing

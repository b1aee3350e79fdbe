// Modes 1 and 2 on the game's own scene file, whose view places the wall, the stop point at x = 7 and
// the targets: every dash either stops at a target and eases back, or dies (on the wall when it met
// nothing), and a death ends in the game-over screen and a restart. No dash leaves the cube stranded.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <string>

#include "app/run/menu_layer.h"
#include "app/run/runner.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/scenery/boundary_controller.h"
#include "gameplay/targets/sheet_controller.h"
#include "platform/services/object_pool.h"
#include "platform/services/score_keeper.h"
#include "tests/app/game_scene_support.h"

namespace Pellmora::Testing {
namespace {

constexpr float kStop = 7.0f;  // the one stop point of modes 1 and 2

PlayerController& CubeOf(Runner& r) {
  return *r.engine().FindWithTag("Player")->GetComponent<PlayerController>();
}

enum class Outcome { NoDash, StoppedAtTarget, DiedOnWall, DiedElsewhere, Stranded };

const char* Name(Outcome o) {
  switch (o) {
    case Outcome::NoDash: return "no dash";
    case Outcome::StoppedAtTarget: return "stopped at a target";
    case Outcome::DiedOnWall: return "died on the wall";
    case Outcome::DiedElsewhere: return "died before the wall";
    case Outcome::Stranded: return "stranded";
  }
  return "?";
}

struct DashRun {
  Outcome outcome = Outcome::NoDash;
  float endX = 0;  // where the dash ended
};

// One tap in frame `tapFrame` of a fresh run (after one in `earlierTap`, if given), then frames until the
// dash is over.
DashRun DashOnce(Runner& r, int mode, int tapFrame, int earlierTap = 0, uint64_t seed = 3) {
  r.Build(seed);
  r.PressButton(ModeButton(mode));
  for (int f = 1; f < tapFrame; ++f) r.Step(f == earlierTap);
  PlayerController& cube = CubeOf(r);
  const int64_t score = r.GetServices().score.Current();
  r.Step(true);
  DashRun run;
  if (!cube.IsDash) return run;
  for (int f = 0; f < 90 && cube.IsDash && !cube.IsDie(); ++f) r.Step();
  run.endX = cube.transform().position().x;
  if (cube.IsDie())
    run.outcome = std::abs(run.endX - kStop) < 1e-4f ? Outcome::DiedOnWall : Outcome::DiedElsewhere;
  else if (cube.MileStoneList.empty())
    run.outcome = Outcome::Stranded;
  else if (!cube.IsDash && r.GetServices().score.Current() >= score + 2 && run.endX < kStop)
    run.outcome = Outcome::StoppedAtTarget;
  else
    run.outcome = Outcome::Stranded;  // a live cube that neither scored a hit nor kept its stop point
  return run;
}

class FixedScreen : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    scene = GameSceneFile();
    ASSERT_NE(scene, nullptr);
  }
  const SceneFile* scene = nullptr;
};

TEST_P(FixedScreen, EveryDashStopsAtATargetOrDies) {
  const int mode = GetParam();
  int wall = 0, target = 0;
  for (int tapFrame = 8; tapFrame <= 70; tapFrame += 2) {
    Runner r(*scene);
    DashRun run = DashOnce(r, mode, tapFrame);
    SCOPED_TRACE("tap in frame " + std::to_string(tapFrame) + ": " + Name(run.outcome));
    EXPECT_NE(run.outcome, Outcome::Stranded) << "ended at x " << run.endX;
    wall += run.outcome == Outcome::DiedOnWall;
    target += run.outcome == Outcome::StoppedAtTarget;
  }
  // Both ways are taken, so the cases below are not vacuous.
  EXPECT_GT(wall, 0);
  EXPECT_GT(target, 0);
}

TEST_P(FixedScreen, AMissDiesOnTheWallAndTheRunRestarts) {
  const int mode = GetParam();
  for (int tapFrame = 8; tapFrame <= 70; ++tapFrame) {
    Runner r(*scene);
    r.RestartOnGameOver(true);
    if (DashOnce(r, mode, tapFrame).outcome != Outcome::DiedOnWall) continue;
    SCOPED_TRACE("tap in frame " + std::to_string(tapFrame));
    EXPECT_EQ(r.Deaths(), 1);
    EXPECT_EQ(GameManager::In(r.engine())->GetGameState(), GameState::GameOver);
    // The wall it died on: three columns at the right edge + 0.2 (give or take the shake the touch set
    // off), one on the ground, one on top of it and its foot under the ground.
    const float right = BoundaryController::In(r.engine())->RightEdge();
    int columns = 0;
    ObjectPool::In(r.engine())->ForEachOwned([&](const std::string& type, GameObject* o) {
      if (type == "StoneColumn" && !o->inPoolStock && std::abs(o->transform.position().x - (right + 0.2f)) < 0.5f)
        ++columns;
    });
    EXPECT_EQ(columns, 3);

    // The game-over screen 1 s later, then the runner's restart: the same mode plays again from the left.
    const int loads = r.engine().SceneLoads();
    bool sawGameOverScreen = false;
    for (int f = 0; f < 120 && r.engine().SceneLoads() == loads; ++f) {
      r.Step();
      if (MenuLayer* menu = r.Menu()) sawGameOverScreen |= menu->CurrentScreen() == MenuLayer::Screen::GameOver;
    }
    EXPECT_TRUE(sawGameOverScreen);
    ASSERT_EQ(r.engine().SceneLoads(), loads + 1);
    r.Step();
    EXPECT_EQ(GameManager::In(r.engine())->GetGameState(), GameState::Playing);
    EXPECT_EQ(RunState::Of(r.engine()).gameMode, GameMode{mode});
    PlayerController& cube = CubeOf(r);
    EXPECT_FALSE(cube.IsDie());
    EXPECT_EQ(cube.MileStoneList, std::vector<float>{kStop});
    EXPECT_FLOAT_EQ(cube.transform().position().x, BoundaryController::In(r.engine())->LeftEdge() + 0.65f);
    return;
  }
  ADD_FAILURE() << "no tap between frames 8 and 70 missed every target";
}

TEST_P(FixedScreen, AHitStopsAtTheTargetAndEasesBackToTapAgain) {
  const int mode = GetParam();
  for (int tapFrame = 8; tapFrame <= 70; ++tapFrame) {
    Runner r(*scene);
    DashRun run = DashOnce(r, mode, tapFrame);
    if (run.outcome != Outcome::StoppedAtTarget) continue;
    SCOPED_TRACE("tap in frame " + std::to_string(tapFrame));
    PlayerController& cube = CubeOf(r);
    EXPECT_EQ(cube.MileStoneList, std::vector<float>{kStop}) << "the stop point stays for the next dash";
    // Eases back toward the left edge + 0.65, then a tap dashes again.
    const float left = BoundaryController::In(r.engine())->LeftEdge() + 0.65f;
    float lowest = run.endX;
    for (int f = 0; f < 60 && !cube.IsDie(); ++f) {
      r.Step();
      lowest = std::min(lowest, cube.transform().position().x);
    }
    ASSERT_FALSE(cube.IsDie());
    EXPECT_LT(lowest, run.endX - 1.0f) << "eased back from " << run.endX;
    EXPECT_GE(lowest, left - 1e-4f);
    r.Step(true);
    EXPECT_TRUE(cube.IsDash) << "a second dash begins";
    return;
  }
  ADD_FAILURE() << "no tap between frames 8 and 70 met a target";
}

// The bounce's lowest frame takes the cube below the ground (down to about y = -0.17 at 30 frames a
// second), and a dash flattens it to half its height: from there it must still meet the wall. The cube
// bounces once a first dash has set it falling, so a first tap that stops at a target comes before.
TEST_P(FixedScreen, ADashFromUnderTheGroundStillEndsOnTheWallOrATarget) {
  const int mode = GetParam();
  // Where the bounce bottoms out depends on when the first dash set it falling: every first tap that
  // stops at a target, and the frames after it that find the cube lower than its flattened half-height.
  struct LowTap {
    uint64_t seed;
    int firstTap, tapFrame;
  };
  std::vector<LowTap> lowTaps;
  for (uint64_t seed = 1; seed <= 6; ++seed)
  for (int firstTap = 8; firstTap <= 70; ++firstTap) {
    Runner probe(*scene);
    if (DashOnce(probe, mode, firstTap, 0, seed).outcome != Outcome::StoppedAtTarget) continue;
    const PlayerController& cube = CubeOf(probe);
    for (int f = 0; f < 120 && !cube.IsDie(); ++f) {
      probe.Step();
      const bool waiting = cube.isPlay && !cube.IsDash && cube.timeTap > cube.timeCooldown;
      if (waiting && cube.transform().position().y < -0.125f)
        lowTaps.push_back({seed, firstTap, static_cast<int>(probe.FramesStepped()) + 1});  // the next frame's tap
    }
  }
  ASSERT_FALSE(lowTaps.empty()) << "the bounce never dipped under the ground";
  int onWall = 0;
  for (const LowTap& low : lowTaps) {
    Runner r(*scene);
    DashRun run = DashOnce(r, mode, low.tapFrame, low.firstTap, low.seed);
    SCOPED_TRACE("seed " + std::to_string(low.seed) + ", taps in frames " + std::to_string(low.firstTap) + " and " +
                 std::to_string(low.tapFrame) + ": " + Name(run.outcome));
    EXPECT_NE(run.outcome, Outcome::Stranded) << "ended at x " << run.endX;
    EXPECT_NE(run.outcome, Outcome::NoDash);
    onWall += run.outcome == Outcome::DiedOnWall;
  }
  EXPECT_GT(onWall, 0) << "no low dash reached the wall, so the case is not shown";
}

// A super dash flies at its target until it touches it, and a touch is a contact that begins. A cube
// that already touches a moving sheet (the sheet moved into it) must not chase it for ever.
TEST(FixedScreenSuper, ADashAtASheetTheCubeAlreadyTouchesEnds) {
  const SceneFile* scene = GameSceneFile();
  ASSERT_NE(scene, nullptr);
  std::unique_ptr<Runner> run;
  // The first target (the one a super dash flies at) a moving sheet at the end of its fall, moving up
  // and down in its band, with heal points to spare: the first wave of some seed has one.
  Transform* sheet = nullptr;
  for (uint64_t seed = 1; seed <= 40 && !sheet; ++seed) {
    run = std::make_unique<Runner>(*scene);
    run->Build(seed);
    run->PressButton(ModeButton(1));
    PlayerController& waiting = CubeOf(*run);
    for (int f = 0; f < 60 && !sheet; ++f) {
      run->Step();
      if (waiting.TargetList.empty()) continue;
      Transform* first = waiting.TargetList.front();
      const auto* c = first->gameObject().GetComponent<SheetController>();
      if (c && c->isMove && c->healPoint >= 3 && first->position().y <= c->posY + 1e-3f) sheet = first;
    }
  }
  ASSERT_NE(sheet, nullptr) << "no first wave began with a moving sheet";
  Runner& r = *run;
  PlayerController& cube = CubeOf(r);
  cube.IsSuper = true;
  cube.StepDash = 5;
  cube.LimitLeft = 8;  // no easing back: the cube stays where it is put
  // The cube is put on the sheet until the touch has begun (a hit, a super step used) and the hit's shake
  // is over, so that the two touch and nothing moves them apart but the sheet's own motion.
  auto* sheetBehaviour = sheet->gameObject().GetComponent<SheetController>();
  for (int f = 0; f < 10 && (cube.StepDash == 5 || sheetBehaviour->shaking > 0); ++f) {
    cube.transform().SetPosition(sheet->position());
    r.Step();
  }
  ASSERT_EQ(cube.StepDash, 4);
  cube.transform().SetPosition(sheet->position());
  ASSERT_TRUE(cube.AlreadyTouches(*sheet));
  r.Step(true);
  ASSERT_TRUE(cube.IsDash);
  for (int f = 0; f < 5 && cube.IsDash; ++f) r.Step();
  EXPECT_FALSE(cube.IsDash) << "the dash chases the sheet it is already on";
  EXPECT_TRUE(cube.IsSuper);
  EXPECT_EQ(cube.StepDash, 4) << "a dash that ends there touches nothing new";
}

INSTANTIATE_TEST_SUITE_P(Modes, FixedScreen, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& i) { return "mode" + std::to_string(i.param); });

}  // namespace
}  // namespace Pellmora::Testing

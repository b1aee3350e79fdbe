/*
 * Checks what touching an obstacle, a diamond or a target does to the cube, and how its look
 * follows death and the character store. The contact tests begin with a scene already in play, set
 * fields on the cube where a case needs them, put a box or a pooled diamond on the cube or just
 * ahead of it, and step. Contacts are handled during a step, so objects are placed first and the
 * results read afterwards from the cube, the engine's services or the death event.
 */
#include <gtest/gtest.h>

#include "tests/support/mini_scene.h"
#include "tests/support/case_name.h"
#include "platform/services/services.h"

namespace Pellmora::Testing {
namespace {

// Counts PlayerDied events of one engine. The connection holds this object's address, so a counter
// has to stay where it was built. Declared after the scene, it is destroyed before the engine it
// listens to.
struct DeathCounter {
  int deaths = 0;
  void Count() { ++deaths; }
  Connection heard;
  explicit DeathCounter(Engine& world) : heard(RunState::Of(world).PlayerDied.Connect<&DeathCounter::Count>(this)) {}
};

struct ContactScene : MiniScene {
  ContactScene() {
    stock.push_back({"Diamond", 3});
    // Tag and collider come from the object's name, since contacts depend on both: a stocked
    // object not named Diamond would count as an obstacle.
    dress = [](GameObject& o) {
      o.tag = o.name == "Diamond" ? "Diamond" : "Obstacle";
      o.AddComponent<BoxCollider>()->size = {0.5f, 0.5f};
    };
    Start();
    Play(1);
    // Ten frames of 1/30 s outlast the 0.2 s between Playing and the start of play.
    Step(10);
  }
  Vector3 CubeAt() const { return player->transform().position(); }
};

// Both boxes are down before the single step, so the second contact meets a cube already killed in
// that frame and must not raise PlayerDied again.
TEST(Contacts, TwoObstaclesAtOnceKillOnce) {
  ContactScene s;
  DeathCounter counter(s.engine);
  PlaceBox(s.engine, "Stone", "Obstacle", s.CubeAt());
  PlaceBox(s.engine, "Stone", "Obstacle", s.CubeAt());
  s.Step();
  EXPECT_TRUE(s.Cube().IsDie());
  EXPECT_EQ(counter.deaths, 1);
  EXPECT_EQ(s.gm->GetGameState(), GameState::GameOver);
}

TEST(Contacts, AnObstacleInSuperModeChangesNothingOnTheCube) {
  ContactScene s;
  DeathCounter counter(s.engine);
  s.Cube().IsSuper = true;
  // A nonzero count shows that an obstacle uses up no super step, whereas a target does.
  s.Cube().StepDash = 2;
  PlaceBox(s.engine, "Stone", "Obstacle", s.CubeAt());
  s.Step();
  EXPECT_FALSE(s.Cube().IsDie());
  EXPECT_EQ(counter.deaths, 0);
  EXPECT_EQ(s.Cube().StepDash, 2);
}

TEST(Contacts, ADiamondAddsMultiCoinAndGoesBackToThePool) {
  ContactScene s;
  // With a multiplier of 2 the wallet total tells the multiplier apart from a plain count of
  // diamonds, which would give 1.
  s.Cube().MultiCoin = 2;
  GameObject* d = s.pool->Take("Diamond");
  d->transform.SetPosition(s.CubeAt());
  s.Step();
  EXPECT_EQ(Services::Of(s.engine).wallet.Total(), 2);
  EXPECT_TRUE(d->inPoolStock);
  EXPECT_EQ(Services::Of(s.engine).sound.Plays(SoundId::Coin), 1);
}

TEST(Contacts, AfterDeathDiamondsAddNothing) {
  ContactScene s;
  s.Cube().Die();
  GameObject* d = s.pool->Take("Diamond");
  d->transform.SetPosition(s.CubeAt());
  s.Step();
  EXPECT_EQ(Services::Of(s.engine).wallet.Total(), 0);
  // The diamond staying out of the pool shows that the contact itself was ignored, not just the
  // payment.
  EXPECT_FALSE(d->inPoolStock);
}

TEST(Contacts, ATargetEndsANormalDashWithoutScoreAndKeepsTheMilestone) {
  ContactScene s;
  PlayerController& p = s.Cube();
  s.Tap();
  ASSERT_TRUE(p.IsDash);
  PlaceBox(s.engine, "Sheet", "Target", p.transform().position() + Vector3{1.0f, 0, 0});
  // The loop stops in the frame the dash ends, so the checks see the state the contact left. The
  // stop point is still listed because the cube never arrived there, which is also why no point is
  // scored.
  for (int i = 0; i < 10 && p.IsDash; ++i) s.Step();
  EXPECT_FALSE(p.IsDash);
  EXPECT_EQ(Services::Of(s.engine).score.Current(), 0);
  ASSERT_EQ(p.MileStoneList.size(), 1u);
  EXPECT_EQ(Services::Of(s.engine).sound.Plays(SoundId::Collide), 1);
}

// A target takes one from StepDash but never goes below zero, and super mode ends when none are
// left: 3 becomes 2 and stays super, 1 becomes 0 and ends, 0 stays 0 and ends.
struct StepCase {
  int stepBefore;
  bool superBefore;
  int stepAfter;
  bool superAfter;
};
class TargetSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(TargetSteps, ATargetUsesOneSuperStep) {
  const StepCase& c = GetParam();
  ContactScene s;
  s.Cube().StepDash = c.stepBefore;
  s.Cube().IsSuper = c.superBefore;
  PlaceBox(s.engine, "Sheet", "Target", s.CubeAt());
  s.Step();
  EXPECT_EQ(s.Cube().StepDash, c.stepAfter);
  EXPECT_EQ(s.Cube().IsSuper, c.superAfter);
}
// Cases are named by stepBefore alone, so each needs a different value there; the test library
// rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(Steps, TargetSteps,
                         ::testing::Values(StepCase{1, true, 0, false}, StepCase{0, true, 0, false},
                                           StepCase{3, true, 2, true}),
                         [](const auto& info) { const auto& c = info.param; return CaseName("from_step", c.stepBefore); });

TEST(Contacts, DeathDuringADashStopsTheDashLookAndRunsTheDeathLook) {
  ContactScene s;
  PlayerController& p = s.Cube();
  s.Tap();
  s.Step();
  ASSERT_TRUE(p.IsDash);
  float wide = p.transform().localScale.x;
  ASSERT_GT(wide, 1.0f);
  // The box is made large because the dash carries the cube on during the step, and the two must
  // still overlap.
  PlaceBox(s.engine, "Stone", "Obstacle", p.transform().position() + Vector3{1, 0, 0}, {4, 2});
  s.Step();
  ASSERT_TRUE(p.IsDie());
  EXPECT_TRUE(p.IsDash) << "death leaves the dash flag as it was";
  // The flag outlives the dash, so only the routine itself can show that the dash look has stopped
  // and no longer competes with the death look for the scale.
  EXPECT_FALSE(p.IsRoutineRunning(p.dashCoroutine));
  s.Step(60);
  EXPECT_GE(p.transform().localScale.y, PlayerController::scaleYLimit - 1e-4f);
  EXPECT_FALSE(p.isJump);
}

TEST(Contacts, TheCharacterLookFollowsTheStore) {
  ContactScene s;
  // No step follows a pick, so the new look has to reach the cube within the call. Picks count
  // from 1, which puts character 3 at position 2 of the list.
  Services::Of(s.engine).characters.Pick(3);
  PlayerController& p = s.Cube();
  Color c = Services::Of(s.engine).characters.Characters()[2].trailColor;
  EXPECT_EQ(p.trail->startColor, (Color{c.r, c.g, c.b, 1}));
  EXPECT_EQ(p.trail->endColor, (Color{c.r, c.g, c.b, 0}));
  EXPECT_EQ(p.animator->Character(), 3);
  Services::Of(s.engine).characters.Pick(99);
  EXPECT_EQ(Services::Of(s.engine).characters.CurrentIndex(), 3) << "the store keeps the index in range";
  Services::Of(s.engine).characters.Pick(1);
  EXPECT_EQ(p.animator->Character(), 1);
}

}  // namespace
}  // namespace Pellmora::Testing

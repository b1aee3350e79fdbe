#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/gameplay/pickups/pickup_scene.h"
#include "tests/support/case_name.h"
#include "platform/services/services.h"

namespace Pellmora::Testing {
namespace {

// A super dash in the endless course dashes away on its own, and without a course to dash along it ends
// at once; these tests hold it in mode 1, where it waits for targets. Units are taken before the mode is
// set, so none of them falls.
struct KindCase {
  std::string type;
  int mode;
};

std::string KindName(const ::testing::TestParamInfo<KindCase>& info) { return info.param.type; }

const KindCase kKinds[] = {{"SuperPower", 1}, {"SlowPower", 0}, {"GlassesPower", 0}, {"MagnetPower", 0},
                           {"CoinPower", 0}};

class PowerUpKindTest : public ::testing::TestWithParam<KindCase> {
 protected:
  void SetUp() override {
    s.Start();
    s.Step();
  }
  // Out of the pool far from the cube, in mode 0 so it stays where it is put.
  GameObject* TakeAside(const std::string& type, float x) {
    GameObject* o = s.PutOut(type, {x, 2, 0});
    EXPECT_NE(o, nullptr) << type;
    return o;
  }
  void Touch(GameObject* o) {
    o->transform.SetPosition(s.CubeAt());
    s.Step();
  }
  // What the cube's last super dash does.
  void EndSuperSteps() {
    s.Cube().StepDash = 0;
    s.Cube().IsSuper = false;
  }
  // Steps until the power-up is back in the pool, at most `limit` frames; the frames it took.
  int RunOut(GameObject* power, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      s.Step();
      if (power->inPoolStock) return i;
    }
    return -1;
  }
  PickupScene s;
};

TEST_P(PowerUpKindTest, ASecondOfARunningKindStaysOutUntilTheFirstHasEnded) {
  const KindCase& c = GetParam();
  GameObject* first = TakeAside(c.type, -3);
  GameObject* second = TakeAside(c.type, -4);
  RunState::Of(s.engine).gameMode = GameMode{c.mode};
  Touch(first);
  ASSERT_TRUE(s.AbilityOn(c.type));
  ASSERT_EQ(Services::Of(s.engine).sound.Plays(SoundId::PowerUp), 1);
  ASSERT_EQ(s.OutOfStock(EffectOf(c.type)), 1);

  Touch(second);
  s.Step(5);
  EXPECT_EQ(Services::Of(s.engine).sound.Plays(SoundId::PowerUp), 1) << "refused: no sound";
  EXPECT_EQ(s.OutOfStock(EffectOf(c.type)), 1) << "refused: no second effect";
  EXPECT_EQ(s.gm->PowerCount, 2) << "both still count: one running, one on the course";
  // A lying power-up stays put; a running one rides with the cube as it bounces.
  EXPECT_EQ(second->transform.position().x, s.CubeAt().x);
  const Vector3 lying = s.CubeAt() + Vector3{0, 2, 0};
  second->transform.SetPosition(lying);

  if (c.type == "SuperPower") EndSuperSteps();
  ASSERT_GT(RunOut(first), 0);
  EXPECT_FALSE(s.AbilityOn(c.type));
  EXPECT_EQ(second->transform.position(), lying) << "a refused power-up is left unchanged";
  EXPECT_EQ(s.gm->PowerCount, 1);

  Touch(second);
  EXPECT_TRUE(s.AbilityOn(c.type)) << "a later contact picks it up";
  EXPECT_EQ(Services::Of(s.engine).sound.Plays(SoundId::PowerUp), 2);
}

TEST_P(PowerUpKindTest, ItRidesWithTheCubeAndItsEffectFloatsJustAbove) {
  const KindCase& c = GetParam();
  GameObject* power = TakeAside(c.type, -3);
  RunState::Of(s.engine).gameMode = GameMode{c.mode};
  Touch(power);
  const Vector2 offset = c.type == "GlassesPower"  ? Vector2{0, 0.5f}
                         : c.type == "MagnetPower" ? Vector2{0.7f, 0.35f}
                                                   : Vector2{0, 0};
  power->GetComponent<CollectUnitController>()->IsFollow = true;  // riding wins over following
  GameObject* effect = nullptr;
  s.pool->ForEachOwned([&](const std::string& type, GameObject* o) {
    if (type == EffectOf(c.type) && !o->inPoolStock) effect = o;
  });
  ASSERT_NE(effect, nullptr);
  for (int i = 0; i < 20; ++i) {
    s.Step();
    const Vector3 cube = s.CubeAt();
    EXPECT_EQ(power->transform.position(), (Vector3{cube.x + offset.x, cube.y + offset.y, 0})) << "frame " << i;
    EXPECT_EQ(effect->transform.position(), (Vector3{cube.x, cube.y + 0.5f, 0})) << "frame " << i;
  }
}

TEST_P(PowerUpKindTest, WithoutAFreeEffectObjectTheAbilityStillRunsAndEnds) {
  const KindCase& c = GetParam();
  // Every effect object of the kind is out already.
  GameObject* taken = s.pool->Take(EffectOf(c.type));
  ASSERT_NE(taken, nullptr);
  GameObject* power = TakeAside(c.type, -3);
  RunState::Of(s.engine).gameMode = GameMode{c.mode};
  Touch(power);
  EXPECT_TRUE(s.AbilityOn(c.type));
  if (c.type == "SuperPower") EndSuperSteps();
  EXPECT_GT(RunOut(power), 0);
  EXPECT_FALSE(s.AbilityOn(c.type));
  EXPECT_EQ(s.gm->PowerCount, 0);
  EXPECT_FALSE(taken->inPoolStock) << "an effect it never took is not its to return";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PowerUpKindTest, ::testing::ValuesIn(kKinds), KindName);

// With Duration 0 a timed power-up applies and undoes its ability inside the contact that picks it up.
class ZeroDurationTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ZeroDurationTest, EndsWithinThePickupAndGivesItsCountBackAtOnce) {
  const std::string type = GetParam();
  PickupScene s;
  s.duration = 0;
  s.Start();
  s.Step();
  GameObject* power = s.PutOut(type, s.CubeAt());
  ASSERT_EQ(s.gm->PowerCount, 1);
  int ended = 0;
  struct Watch {
    int* ended;
    void OnEnded(const PowerUpController&) { ++*ended; }
  } watch{&ended};
  {
    const Connection heard = RunState::Of(s.engine).PowerUpEnded.Connect<&Watch::OnEnded>(&watch);
    s.Step();  // the pickup frame
  }

  EXPECT_EQ(Services::Of(s.engine).sound.Plays(SoundId::PowerUp), 1) << "it was picked up";
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(power->inPoolStock);
  EXPECT_EQ(s.EffectsOut(), 0) << "its effect object went straight back";
  EXPECT_FALSE(s.AbilityOn(type));
  EXPECT_EQ(s.engine.TimeScale(), 1.0f);
  EXPECT_EQ(s.gm->PowerCount, 0);
  s.Step(30);
  EXPECT_EQ(s.gm->PowerCount, 0) << "given back exactly once";
}

INSTANTIATE_TEST_SUITE_P(TimedKinds, ZeroDurationTest,
                         ::testing::Values("SlowPower", "GlassesPower", "MagnetPower", "CoinPower"),
                         [](const auto& info) { const auto& c = info.param; return CaseName(c); });

TEST(SuperPowerTest, EndsOnTheFirstFrameTheCubeHasNoSuperStepLeft) {
  PickupScene s;
  s.Start();
  s.Step();
  GameObject* power = s.PutOut("SuperPower", {-3, 2, 0});
  RunState::Of(s.engine).gameMode = GameMode::Sheets;
  power->transform.SetPosition(s.CubeAt());
  s.Step();
  ASSERT_TRUE(s.Cube().IsSuper);
  EXPECT_EQ(s.Cube().StepDash, 8);
  // However long the steps last, it runs; one step left still runs.
  for (int steps : {8, 3, 1}) {
    s.Cube().StepDash = steps;
    s.Step(90);
    EXPECT_FALSE(power->inPoolStock) << steps << " steps left";
    EXPECT_EQ(s.gm->PowerCount, 1);
  }
  s.Cube().StepDash = 0;
  s.Step();
  EXPECT_TRUE(power->inPoolStock);
  EXPECT_EQ(s.EffectsOut(), 0);
  EXPECT_EQ(s.gm->PowerCount, 0);
}

TEST(SuperPowerTest, ARealSuperDashRunGivesItsCountBackInTheFrameTheStepsRunOut) {
  PickupScene s(11);
  s.Start();
  s.Play(0);
  s.Step(20);  // under way, with stop points ahead
  GameObject* power = s.PickUp("SuperPower");
  ASSERT_TRUE(s.Cube().IsSuper);
  int frame = 0, stepsGoneAt = -1, endedAt = -1;
  for (; frame < 600 && endedAt < 0; ++frame) {
    s.Step();
    if (stepsGoneAt < 0 && s.Cube().StepDash < 1) stepsGoneAt = frame;
    if (power->inPoolStock) endedAt = frame;
  }
  ASSERT_GE(stepsGoneAt, 0) << "the cube dashed its steps away";
  EXPECT_EQ(endedAt, stepsGoneAt);
  EXPECT_FALSE(s.Cube().IsDie()) << "super dashes pass through whatever stands in the way";
}

TEST(PowerUpDeathTest, DeathEndsEveryRunningPowerUpAtItsNextStepAndUndoesIt) {
  PickupScene s;
  s.duration = 100;
  s.Start();
  s.Step();
  std::vector<GameObject*> powers;
  float x = 2;
  for (const std::string& t : kPowerTypes) powers.push_back(s.PutOut(t, {x += 0.8f, 2, 0}));
  RunState::Of(s.engine).gameMode = GameMode::Sheets;  // the super dash waits for targets
  for (GameObject* p : powers) {
    p->transform.SetPosition(s.CubeAt());
    s.Step();
  }
  for (const std::string& t : kPowerTypes) ASSERT_TRUE(s.AbilityOn(t)) << t;
  ASSERT_EQ(s.gm->PowerCount, 5);

  s.Cube().Die();
  s.Step();
  EXPECT_EQ(s.engine.TimeScale(), 1.0f);
  EXPECT_EQ(s.Cube().MultiCoin, 1);
  EXPECT_FALSE(s.Cube().IsGlasses);
  EXPECT_FALSE(s.Cube().IsMagnet);
  EXPECT_EQ(s.gm->PowerCount, 0);
  EXPECT_EQ(s.PowerUpsOut(), 0);
  EXPECT_EQ(s.EffectsOut(), 0);
}

// The suction area pulls diamonds only, as far as its radius for the mode.
struct SuctionCase {
  int mode;
  float distance;  // from the area's centre to the diamond's
  bool pulled;
};

class SuctionAreaTest : public ::testing::TestWithParam<SuctionCase> {};

TEST_P(SuctionAreaTest, PullsADiamondWithinItsRadiusForTheMode) {
  const SuctionCase& c = GetParam();
  PickupScene s;
  s.Start();
  s.Step();
  GameObject* magnet = s.PutOut("MagnetPower", {-3, 2, 0});
  GameObject* diamond = s.PutOut("Diamond", {20, 2, 0});
  GameObject* other = s.PutOut("CoinPower", {20, 3, 0});
  RunState::Of(s.engine).gameMode = GameMode{c.mode};  // the suction area is taken after this
  magnet->transform.SetPosition(s.CubeAt());
  s.Step();
  ASSERT_TRUE(s.Cube().IsMagnet);
  const Vector3 centre = s.CubeAt() + Vector3{0, 0.5f, 0};
  diamond->transform.SetPosition(centre + Vector3{c.distance, 0, 0});
  other->transform.SetPosition(centre + Vector3{-c.distance, 0, 0});
  s.Step(2);  // within the fall's 0.2 s hang, so only the magnet can have set it following
  auto* unit = diamond->GetComponent<CollectUnitController>();
  EXPECT_EQ(unit->IsFollow, c.pulled);
  EXPECT_FALSE(other->GetComponent<CollectUnitController>()->IsFollow) << "a power-up is not pulled";
  if (c.pulled && c.mode == 0) {
    s.Step(60);
    EXPECT_TRUE(diamond->inPoolStock) << "it reached the cube, which collected it";
    EXPECT_EQ(Services::Of(s.engine).wallet.Total(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Radii, SuctionAreaTest,
                         ::testing::Values(SuctionCase{0, 2.0f, true}, SuctionCase{0, 3.5f, false},
                                           SuctionCase{1, 6.0f, true}, SuctionCase{2, 6.0f, true},
                                           SuctionCase{1, 9.0f, false}),
                         [](const auto& info) { const auto& c = info.param; return CaseName("mode", c.mode, "at", c.distance); });

}  // namespace
}  // namespace Pellmora::Testing

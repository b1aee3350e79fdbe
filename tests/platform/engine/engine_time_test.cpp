// Time and the current engine: the frame's delta is the real delta times the time scale, time never
// runs backwards, and the gameplay always talks to the engine that is running it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/engine.h"
#include "tests/platform/engine/engine_test_support.h"

namespace Pellmora::Testing {
namespace {

// Checks how stepping an engine turns real time into game time, and that behaviours reach their
// own engine and no other. A parameterised table drives the scaling rules, with each row stepping
// a fresh engine twice. The wait tests use a small coroutine that reports its progress through a
// counter owned by the test. The last tests keep two engines alive at once, or clear a scene whose
// hooks add objects, so their steps and scopes must keep their order.
struct TimeCase {
  const char* name;
  float timeScale;
  float realDelta;
  float delta;  // the frame's delta time that results
};

class FrameTimeTest : public EngineTest, public ::testing::WithParamInterface<TimeCase> {};

// Two steps tell an accumulating clock from a single delta: at scale 0.5, DeltaTime is 1/60 s and
// GameTime 1/30 s. FrameCount reaches 2 even in the rows where time stands still.
TEST_P(FrameTimeTest, DeltaIsTheRealDeltaTimesTheTimeScale) {
  const TimeCase& c = GetParam();
  engine.SetTimeScale(c.timeScale);
  engine.Step(c.realDelta);
  engine.Step(c.realDelta);
  EXPECT_FLOAT_EQ(engine.DeltaTime(), c.delta);
  EXPECT_NEAR(engine.GameTime(), 2.0 * c.delta, 1e-6);
  EXPECT_EQ(engine.FrameCount(), 2);
}

// NaN compares false with every number, so a plain "less than zero" check would let it through;
// hence its own rows beside the negative ones.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameTimeTest,
    ::testing::Values(TimeCase{"FullSpeed", 1, kFrameTime, kFrameTime},
                      TimeCase{"SlowMotion", 0.5f, kFrameTime, kFrameTime * 0.5f},
                      TimeCase{"Stopped", 0, kFrameTime, 0},
                      TimeCase{"NegativeScaleStops", -1, kFrameTime, 0},
                      TimeCase{"NaNScaleStops", kNaN, kFrameTime, 0},
                      TimeCase{"NegativeRealDeltaIsNoTime", 1, -0.5f, 0},
                      TimeCase{"NaNRealDeltaIsNoTime", 1, kNaN, 0}),
    [](const ::testing::TestParamInfo<TimeCase>& info) { return std::string(info.param.name); });

// A count of 1 means the routine is still waiting, 2 that the wait has ended. The counter is a raw
// pointer, so it must outlive any resumption.
Routine Wait(float seconds, int* steps) {
  ++*steps;
  co_await Seconds{seconds};
  ++*steps;
}

TEST_F(EngineTest, NaNOrNegativeWaitResumesNextFrame) {
  auto* host = engine.CreateObject("Host")->AddComponent<Scripted>();
  int nanSteps = 0, negativeSteps = 0;
  host->StartRoutine(Wait(std::numeric_limits<float>::quiet_NaN(), &nanSteps));
  host->StartRoutine(Wait(-3, &negativeSteps));
  Frames(1);
  EXPECT_EQ(nanSteps, 2);
  EXPECT_EQ(negativeSteps, 2);
}

// A zero wait would finish within the two frames, so a count still at 0 after reactivation shows
// the start was dropped, not postponed.
TEST_F(EngineTest, RoutineStartedOnAnInactiveObjectDoesNotRun) {
  GameObject* o = engine.CreateObject("Parked");
  auto* host = o->AddComponent<Scripted>();
  o->SetActive(false);
  int steps = 0;
  RoutineHandle h = host->StartRoutine(Wait(0, &steps));
  EXPECT_EQ(steps, 0);
  EXPECT_FALSE(h.IsSet());
  o->SetActive(true);
  Frames(2);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

// Waits a tenth of a second again and again, counting the waits that end.
class Ticker : public Behaviour {
 public:
  int ticks = 0;
  Engine* seenInUpdate = nullptr;
  Engine** seenAtDestruction = nullptr;
  Routine Tick() {
    for (;;) {
      co_await Seconds{0.1f};
      ++ticks;
    }
  }

 private:
  void OnUpdate() override { seenInUpdate = &World(); }
  void OnDestroyed() override {
    if (seenAtDestruction) *seenAtDestruction = &World();
  }
};

TEST(OwnEngineTest, ABehaviourTalksToTheEngineItsObjectLivesInWhicheverWasMadeOrSteppedSince) {
  Engine first;
  auto* ticker = first.CreateObject("Ticker")->AddComponent<Ticker>();
  ticker->StartRoutine(ticker->Tick());

  // These 50 frames would cover 16 waits of three frames, so a wait tied to the newest engine
  // would spoil the count of 10.
  Engine second;
  for (int i = 0; i < 50; ++i) second.Step(kFrameTime);

  for (int i = 0; i < 30; ++i) first.Step(kFrameTime);
  EXPECT_EQ(ticker->seenInUpdate, &first);
  EXPECT_EQ(ticker->ticks, 10) << "each wait measured on its own engine's clock: three frames of 1/30 s";
}

TEST(OwnEngineTest, DestroyingAnEngineRunsItsLastHooksOnIt) {
  Engine* seen = nullptr;
  Engine survivor;
  survivor.CreateObject("Bystander")->AddComponent<Ticker>();
  Engine* doomedAt = nullptr;
  {
    Engine doomed;
    doomedAt = &doomed;
    doomed.CreateObject("Ticker")->AddComponent<Ticker>()->seenAtDestruction = &seen;
    // Stepping the survivor last makes it the most recently run engine when the other is
    // destroyed.
    survivor.Step(kFrameTime);
  }
  EXPECT_EQ(seen, doomedAt);
}

TEST(OwnEngineTest, HooksThatMakeObjectsWhileTheSceneIsClearedAreClearedToo) {
  // The late objects carry no behaviour, so clearing them spawns nothing further and can end.
  struct Spawner : Behaviour {
    void OnDestroyed() override {
      for (int i = 0; i < 2000; ++i) gameObject().engine().CreateObject("Late");  // moves the object list
    }
  };
  Engine engine;
  for (int i = 0; i < 3; ++i) engine.CreateObject("Spawner")->AddComponent<Spawner>();
  engine.BuildScene();
  EXPECT_TRUE(engine.Objects().empty());
}

}  // namespace
}  // namespace Pellmora::Testing

// Scene reload: requested during a frame, done at its end; every scene object is made anew while the
// static values of a class survive.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/engine.h"
#include "tests/platform/engine/engine_test_support.h"

namespace Pellmora::Testing {
namespace {

// Stands in for a controller whose static fields carry a run across a restart.
class Keeper : public Behaviour {
 public:
  static inline int gameCount = 0;      // kept across reloads
  static inline int instancesMade = 0;  // each scene object made anew adds one
  int serial = ++instancesMade;
  int framesSeen = 0;                   // this instance's own state
  bool reloadNow = false;
  RoutineProbe* routineProbe = nullptr;

  Routine Tick() {
    for (;;) {
      ++routineProbe->steps;
      co_await NextFrame{};
    }
  }

 private:
  void OnCreate() override { ++gameCount; }
  void OnUpdate() override {
    ++framesSeen;
    if (reloadNow) gameObject().engine().LoadScene("Main");
  }
};

class SceneReloadTest : public EngineTest {
 protected:
  SceneReloadTest() {
    Keeper::gameCount = 0;
    Keeper::instancesMade = 0;
    engine.sceneBuilder = [this](Engine& e) {
      log.push_back("build");
      GameObject* o = e.CreateToAwaken("GameManager", "GameController");
      o->AddComponent<Keeper>();
      o->AddComponent<BoxCollider>();
      o->AddComponent<HookRecorder>(&log, "GM");
      GameObject* other = e.CreateToAwaken("Stone", "Obstacle");
      other->AddComponent<BoxCollider>();
      e.Awaken(o);
      e.Awaken(other);
    };
    engine.BuildScene();
  }
  Keeper* CurrentKeeper() { return engine.FindWithTag("GameController")->GetComponent<Keeper>(); }
};

TEST_F(SceneReloadTest, ReloadHappensAtTheEndOfTheFrameThatAskedForIt) {
  Frames(2);
  CurrentKeeper()->reloadNow = true;
  log.clear();

  Frames(1);

  // The rest of the frame still runs on the old scene, then it is cleared and built again.
  EXPECT_EQ(log, (HookLog{"GM.update", "GM.after", "GM.deactivate", "GM.destroyed", "GM.released", "build",
                          "GM.create", "GM.activate"}));
  EXPECT_EQ(engine.SceneLoads(), 2);
}

TEST_F(SceneReloadTest, StaticsSurviveWhileEverySceneObjectIsMadeAnew) {
  Keeper* before = CurrentKeeper();
  const int serialBefore = before->serial;
  Frames(5);
  EXPECT_EQ(before->framesSeen, 5);
  before->reloadNow = true;
  Frames(1);

  Keeper* after = CurrentKeeper();
  EXPECT_NE(after->serial, serialBefore) << "a new object, not the old one kept";
  EXPECT_EQ(after->framesSeen, 0);
  EXPECT_EQ(Keeper::gameCount, 2) << "the static count carried over and counted the new one";
  EXPECT_EQ(engine.Objects().size(), 2u) << "nothing of the old scene is left";
  Frames(1);
  EXPECT_EQ(after->framesSeen, 1);
}

TEST_F(SceneReloadTest, RoutinesOfTheOldSceneEndAndContactsBeginAnewInTheNewOne) {
  Keeper* before = CurrentKeeper();
  RoutineProbe& probe = NewProbe();
  before->routineProbe = &probe;
  before->StartRoutine(before->Tick());
  Frames(2);
  auto* gm = engine.FindWithTag("GameController")->GetComponent<HookRecorder>();
  EXPECT_EQ(gm->contacts, 1);
  EXPECT_EQ(probe.steps, 3);

  before->reloadNow = true;
  Frames(1);
  EXPECT_EQ(probe.steps, 4) << "ran in the reload frame, then ended with its object";
  Frames(3);
  EXPECT_EQ(probe.steps, 4);
  EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
  EXPECT_EQ(engine.FindWithTag("GameController")->GetComponent<HookRecorder>()->contacts, 1)
      << "the new objects overlap too: their contact begins once, in the new scene";
}

TEST_F(SceneReloadTest, TimeAndFrameCountRunOnThroughAReload) {
  Frames(3);
  const double time = engine.GameTime();
  const int64_t frames = engine.FrameCount();
  engine.LoadScene("Main");
  Frames(1);
  EXPECT_GT(engine.GameTime(), time);
  EXPECT_EQ(engine.FrameCount(), frames + 1);
  EXPECT_EQ(engine.activeSceneName, "Main");
}

Routine WaitForever() {
  for (;;) co_await Seconds{1.0f};
}

// Clearing a scene costs in proportion to what it holds: no behaviour, routine or collider that goes
// searches what is left. Half the objects wait in a pool-like container, half are in play with a routine
// each. Searched once per leaver, 40,000 took 1.5 s and 80,000 over 4 s; now 80,000 take about a tenth
// of a second (well under a second in the sanitizer build).
TEST_F(EngineTest, ClearingALargeSceneTakesTimeInProportionToItsSize) {
  constexpr int kObjects = 80000;
  GameObject* shelf = engine.CreateObject("Shelf");
  for (int i = 0; i < kObjects; ++i) {
    GameObject* o = engine.CreateToAwaken("Stone", "Obstacle");
    o->transform.SetPosition({static_cast<float>(i) * 2.0f, 0, 0});
    o->AddComponent<BoxCollider>();
    auto* b = o->AddComponent<Scripted>();
    if (i % 2) {
      o->SetParent(shelf);
      o->SetActive(false);
    }
    engine.Awaken(o);
    if (!(i % 2)) b->StartRoutine(WaitForever());
  }
  Frames(1);
  ASSERT_EQ(engine.Routines().ActiveCount(), static_cast<std::size_t>(kObjects / 2));
  const auto start = std::chrono::steady_clock::now();
  engine.BuildScene();  // no builder: cleared, and nothing made
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 3.0) << "a clear that searches what is left per leaver";
  EXPECT_TRUE(engine.Objects().empty());
  EXPECT_EQ(engine.Routines().ActiveCount(), 0u);

  // The walks start afresh: a new behaviour is stepped once a frame.
  auto* fresh = engine.CreateObject("Fresh")->AddComponent<Scripted>();
  int steps = 0;
  fresh->onUpdate = [&] { ++steps; };
  Frames(2);
  EXPECT_EQ(steps, 2);
}

}  // namespace
}  // namespace Pellmora::Testing

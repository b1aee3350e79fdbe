// What a frame visits: only behaviours on active objects, in creation order whatever order they came
// into play, and changes made during the walk take effect the way a walk by creation index would see them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/engine.h"
#include "tests/platform/engine/engine_test_support.h"

namespace Pellmora::Testing {
namespace {

// A behaviour whose class fills only the first-frame step, or only the after-updates step.
class FirstFrameOnly : public Behaviour {
 public:
  explicit FirstFrameOnly(HookLog* log) : log(log) {}

 private:
  void OnFirstFrame() override { log->push_back("F.first"); }
  HookLog* log;
};

class AfterUpdatesOnly : public Behaviour {
 public:
  explicit AfterUpdatesOnly(HookLog* log) : log(log) {}

 private:
  void OnAfterUpdates() override { log->push_back("L.after"); }
  HookLog* log;
};

// Objects in creation order: Early (before the director), the director, then Late; Asleep-Early and
// Asleep-Late are inactive when the frame begins. The director's step changes one of them.
enum class Change { None, DeactivateLate, BounceLate, BounceEarly, WakeAsleepLate, WakeAsleepEarly, DestroyLate };

struct WalkCase {
  const char* name;
  Change change;
  HookLog firstFrame;  // the frame in which the director makes its change (every first step already run)
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

// A crowd of quiet behaviours made first, so the walks are long: a short walk takes a leaver out at once,
// a long one leaves a hole where it was. Every tenth of the crowd is put away (a hole in a long walk).
std::vector<GameObject*> MakeCrowd(Engine& engine, int size) {
  std::vector<GameObject*> crowd;
  for (int i = 0; i < size; ++i) {
    crowd.push_back(engine.CreateObject("Crowd"));
    crowd.back()->AddComponent<HookRecorder>(nullptr, "Crowd");
  }
  return crowd;
}
void PutAwayEveryTenth(const std::vector<GameObject*>& crowd) {
  for (std::size_t i = 0; i < crowd.size(); i += 10) crowd[i]->SetActive(false);
}

constexpr int kLongWalk = 100;  // past the walk lists' short length

class WalkChangeTest : public EngineTest, public ::testing::WithParamInterface<std::tuple<WalkCase, int>> {};

TEST_P(WalkChangeTest, ChangesDuringTheWalkTakeEffectByCreationOrder) {
  const auto& [walkCase, crowdSize] = GetParam();
  const std::vector<GameObject*> crowd = MakeCrowd(engine, crowdSize);
  GameObject* asleepEarly = engine.CreateObject("AE");
  asleepEarly->AddComponent<HookRecorder>(&log, "AE");
  GameObject* early = engine.CreateObject("E");
  early->AddComponent<HookRecorder>(&log, "E");
  auto* director = engine.CreateObject("Director")->AddComponent<Scripted>();
  GameObject* late = engine.CreateObject("L");
  late->AddComponent<HookRecorder>(&log, "L");
  GameObject* asleepLate = engine.CreateObject("AL");
  asleepLate->AddComponent<HookRecorder>(&log, "AL");
  Frames(1);  // every first step, so the frame under test shows only the change
  asleepEarly->SetActive(false);
  asleepLate->SetActive(false);
  PutAwayEveryTenth(crowd);
  log.clear();

  director->onUpdate = [&, change = walkCase.change] {
    switch (change) {
      case Change::None:
        break;
      case Change::DeactivateLate:
        late->SetActive(false);
        break;
      case Change::BounceLate:
        late->SetActive(false);
        late->SetActive(true);
        break;
      case Change::BounceEarly:
        early->SetActive(false);
        early->SetActive(true);
        break;
      case Change::WakeAsleepLate:
        asleepLate->SetActive(true);
        break;
      case Change::WakeAsleepEarly:
        asleepEarly->SetActive(true);
        break;
      case Change::DestroyLate:
        engine.Destroy(late);
        break;
    }
    director->onUpdate = nullptr;
  };
  Frames(1);
  EXPECT_EQ(log, walkCase.firstFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Walk, WalkChangeTest,
    ::testing::Combine(::testing::Values(
        WalkCase{"nothing", Change::None, {"E.update", "L.update", "E.after", "L.after"}},
        // Deactivated before the walk reaches it: not stepped.
        WalkCase{"deactivate_ahead", Change::DeactivateLate, {"E.update", "L.deactivate", "E.after"}},
        // Back before the walk reaches it: stepped, once.
        WalkCase{"bounce_ahead", Change::BounceLate,
                 {"E.update", "L.deactivate", "L.activate", "L.update", "E.after", "L.after"}},
        // Already stepped this frame: not stepped again.
        WalkCase{"bounce_behind", Change::BounceEarly,
                 {"E.update", "E.deactivate", "E.activate", "L.update", "E.after", "L.after"}},
        // Woken ahead of the walk: stepped this frame.
        WalkCase{"wake_ahead", Change::WakeAsleepLate,
                 {"E.update", "AL.activate", "L.update", "AL.update", "E.after", "L.after", "AL.after"}},
        // Woken behind the walk: its per-frame step waits for the next frame, its after-updates step
        // does not (that walk comes later in the frame).
        WalkCase{"wake_behind", Change::WakeAsleepEarly,
                 {"E.update", "AE.activate", "L.update", "AE.after", "E.after", "L.after"}},
        WalkCase{"destroy_ahead", Change::DestroyLate, {"E.update", "L.deactivate", "L.destroyed", "E.after", "L.released"}}),
                       ::testing::Values(0, kLongWalk)),
    [](const ::testing::TestParamInfo<std::tuple<WalkCase, int>>& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) > 0 ? "_long" : "_short");
    });

class PoolReturnTest : public EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(PoolReturnTest, AnObjectBackFromThePoolTakesItsPlaceInCreationOrder) {
  const std::vector<GameObject*> crowd = MakeCrowd(engine, GetParam());
  GameObject* a = engine.CreateObject("A");
  a->AddComponent<HookRecorder>(&log, "A");
  engine.CreateObject("B")->AddComponent<HookRecorder>(&log, "B");
  GameObject* c = engine.CreateObject("C");
  c->AddComponent<HookRecorder>(&log, "C");
  Frames(1);
  PutAwayEveryTenth(crowd);
  a->SetActive(false);
  c->SetActive(false);
  Frames(3);
  c->SetActive(true);  // back in the opposite order
  a->SetActive(true);
  log.clear();

  Frames(1);
  EXPECT_EQ(log, (HookLog{"A.update", "B.update", "C.update", "A.after", "B.after", "C.after"}));
}

INSTANTIATE_TEST_SUITE_P(ShortAndLong, PoolReturnTest, ::testing::Values(0, kLongWalk));

TEST_F(EngineTest, ABehaviourWithoutPerFrameStepsStillGetsItsFirstFrameStepAndTheOthersTheirs) {
  GameObject* o = engine.CreateObject("O");
  o->AddComponent<FirstFrameOnly>(&log);
  o->AddComponent<AfterUpdatesOnly>(&log);
  o->AddComponent<HookRecorder>(&log, "R");
  log.clear();

  Frames(2);
  o->SetActive(false);
  o->SetActive(true);
  Frames(1);
  EXPECT_EQ(log, (HookLog{"F.first", "R.first", "R.update", "L.after", "R.after", "R.update", "L.after", "R.after",
                          "R.deactivate", "R.activate", "R.update", "L.after", "R.after"}));
}

}  // namespace
}  // namespace Pellmora::Testing

// The order of one frame and of the lifecycle hooks, read from a log of every hook the behaviours hear.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "tests/platform/engine/engine_test_support.h"

namespace Pellmora::Testing {
namespace {

// Pins down the order of steps inside a frame and of the lifecycle hooks around creation,
// activation and destruction. HookRecorders and this endless routine write into one shared log,
// which is compared whole, so an extra, missing or misplaced hook fails the test. Tests often
// clear the log after setting up, to leave only the entries of the step in question. Creation
// order matters throughout, since objects are updated in that order.
Routine LogEveryFrame(HookRecorder* r) {
  for (;;) {
    r->Write("routine");
    co_await NextFrame{};
  }
}

using FrameOrderTest = EngineTest;

TEST_F(FrameOrderTest, OneFrameRunsUpdatesThenRoutinesThenAfterUpdatesThenContactsThenRelease) {
  GameObject* doomed = engine.CreateObject("C");
  doomed->AddComponent<HookRecorder>(&log, "C");
  auto* director = engine.CreateObject("Director")->AddComponent<Scripted>();
  director->onUpdate = [&] { engine.Destroy(doomed); };
  auto* a = BoxAt("A", {0, 0, 0})->AddComponent<HookRecorder>(&log, "A");
  // The boxes are 1 wide with centres 0.5 apart, so they overlap by half and each hears a contact
  // with the other.
  BoxAt("B", {0.5f, 0, 0})->AddComponent<HookRecorder>(&log, "B");
  a->StartRoutine(LogEveryFrame(a));
  log.clear();

  Frames(1);

  // The doomed object is first in creation order, so it is updated before the director destroys it.
  EXPECT_EQ(log, (HookLog{"C.first", "C.update", "C.deactivate", "C.destroyed", "A.first", "A.update",
                               "B.first", "B.update", "A.routine", "A.after", "B.after", "A.contact:B",
                               "B.contact:A", "C.released"}));

  log.clear();
  // The doomed object was released at the end of the last frame, so the script must not pass its
  // pointer to Destroy again.
  director->onUpdate = nullptr;
  Frames(1);
  // No contact entries this time: the boxes still overlap, and only the beginning of a contact is
  // reported.
  EXPECT_EQ(log, (HookLog{"A.update", "B.update", "A.routine", "A.after", "B.after"}));
}

TEST_F(FrameOrderTest, FirstFrameStepRunsOnceJustBeforeTheFirstUpdateOfAnActiveObject) {
  engine.CreateObject("A")->AddComponent<HookRecorder>(&log, "A");
  GameObject* late = engine.CreateObject("B");
  late->AddComponent<HookRecorder>(&log, "B");
  late->SetActive(false);
  log.clear();

  Frames(2);
  EXPECT_EQ(log, (HookLog{"A.first", "A.update", "A.after", "A.update", "A.after"}));

  log.clear();
  // B.activate is logged inside this call, ahead of the frame, while B.first waits for B's own
  // turn, after A.update. The frames B spent inactive did not use up its first step.
  late->SetActive(true);
  Frames(2);
  EXPECT_EQ(log, (HookLog{"B.activate", "A.update", "B.first", "B.update", "A.after", "B.after",
                               "A.update", "B.update", "A.after", "B.after"}));
}

TEST_F(FrameOrderTest, BehaviourAddedDuringAnUpdateIsCreatedAtOnceAndStepsFromTheNextFrame) {
  GameObject* host = engine.CreateObject("Host");
  auto* spawner = host->AddComponent<Scripted>();
  spawner->onUpdate = [&] {
    host->AddComponent<HookRecorder>(&log, "New");
    // Without this the next frame would add another recorder, whose create and activate would turn
    // up in the second log.
    spawner->onUpdate = nullptr;
  };

  Frames(1);
  EXPECT_EQ(log, (HookLog{"New.create", "New.activate"}));

  log.clear();
  Frames(1);
  EXPECT_EQ(log, (HookLog{"New.first", "New.update", "New.after"}));
}

TEST_F(FrameOrderTest, LiveObjectRunsCreateAndActivateAsEachBehaviourIsAdded) {
  GameObject* o = engine.CreateObject("Live");
  o->AddComponent<HookRecorder>(&log, "A");
  o->SetActive(false);
  o->AddComponent<HookRecorder>(&log, "B");  // inactive: created, not activated
  o->SetActive(true);

  // Waking the object activates both in the order they were added, and A is not created a second
  // time.
  EXPECT_EQ(log, (HookLog{"A.create", "A.activate", "A.deactivate", "B.create", "A.activate", "B.activate"}));
}

TEST_F(FrameOrderTest, AwakenCreatesTheWholeHierarchyBeforeAnyActivation) {
  GameObject* parent = engine.CreateToAwaken("Parent", "Untagged");
  parent->AddComponent<HookRecorder>(&log, "P");
  GameObject* child = engine.CreateToAwaken("Child", "Untagged");
  child->AddComponent<HookRecorder>(&log, "C");
  child->SetParent(parent);
  GameObject* sleeper = engine.CreateToAwaken("Sleeper", "Untagged");
  sleeper->AddComponent<HookRecorder>(&log, "S");
  sleeper->SetParent(parent);
  sleeper->SetActive(false);
  EXPECT_TRUE(log.empty()) << "an object that is not live yet hears nothing";

  engine.Awaken(parent);

  // Creation goes through parent and children in joining order, the inactive sleeper included;
  // activation then follows the same order and leaves the sleeper out. An activation hook can
  // therefore count on the whole hierarchy having been created.
  EXPECT_EQ(log, (HookLog{"P.create", "C.create", "S.create", "P.activate", "C.activate"}));
}

TEST_F(FrameOrderTest, InactiveParentSilencesItsChildrenAndWakesOnlyThoseActiveThemselves) {
  GameObject* parent = engine.CreateObject("Parent");
  GameObject* awake = engine.CreateObject("Awake");
  awake->AddComponent<HookRecorder>(&log, "A");
  awake->SetParent(parent);
  GameObject* asleep = engine.CreateObject("Asleep");
  asleep->AddComponent<HookRecorder>(&log, "S");
  asleep->SetParent(parent);
  asleep->SetActive(false);
  // Uses up the first-frame steps, so the last log can show that waking A again brings no second
  // A.first.
  Frames(1);
  log.clear();

  parent->SetActive(false);
  Frames(1);
  EXPECT_EQ(log, (HookLog{"A.deactivate"}));
  // The parent's state changes only the effective one; the child's own flag stays set, which is
  // what lets it wake with the parent while the sleeper does not.
  EXPECT_TRUE(awake->activeSelf());
  EXPECT_FALSE(awake->activeInHierarchy());

  log.clear();
  parent->SetActive(true);
  Frames(1);
  EXPECT_EQ(log, (HookLog{"A.activate", "A.update", "A.after"}));
  EXPECT_FALSE(asleep->activeInHierarchy());
}

}  // namespace
}  // namespace Pellmora::Testing

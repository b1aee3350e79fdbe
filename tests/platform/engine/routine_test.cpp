// Routines: when their steps run, how long their waits last in game time, and every way they end.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "tests/platform/engine/engine_test_support.h"
#include "tests/support/case_name.h"

namespace Pellmora::Testing {
namespace {

// Marks the probe when the routine's frame is destroyed, however the routine ends.
struct EndWatch {
  // The probe is written when the frame goes away, so it must outlive the routine.
  RoutineProbe* probe;
  ~EndWatch() { probe->ended = true; }
};

// The loop has no exit, so ended turns true only when the frame is destroyed from outside while
// suspended. That runs the destructor of watch, a local kept in the frame.
Routine CountFrames(RoutineProbe* probe) {
  EndWatch watch{probe};
  for (;;) {
    ++probe->steps;
    co_await NextFrame{};
  }
}

// The count is 1 while the wait lasts and 2 once it has resumed. It is reached through a pointer,
// so the caller's int must outlive the wait.
Routine WaitOnce(float seconds, int* steps) {
  ++*steps;
  co_await Seconds{seconds};
  ++*steps;
}

Routine WaitOneFrame(int* steps) {
  ++*steps;
  co_await NextFrame{};
  ++*steps;
}

Routine NeverWaits(int* steps) {
  ++*steps;
  co_return;
}

using RoutineTest = EngineTest;

TEST_F(RoutineTest, FirstStepRunsInsideTheStartingCall) {
  auto* host = engine.CreateObject("Host")->AddComponent<Scripted>();
  RoutineProbe& p = NewProbe();
  RoutineHandle h = host->StartRoutine(CountFrames(&p));
  EXPECT_EQ(p.steps, 1);
  EXPECT_TRUE(host->IsRoutineRunning(h));

  Frames(3);
  EXPECT_EQ(p.steps, 4) << "one step per frame after the first";
}

TEST_F(RoutineTest, RoutineThatNeverWaitsEndsInsideTheStartingCall) {
  auto* host = engine.CreateObject("Host")->AddComponent<Scripted>();
  int steps = 0;
  RoutineHandle h = host->StartRoutine(NeverWaits(&steps));
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(host->IsRoutineRunning(h));
  // The slot is given back without a frame having to pass.
  EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, WaitStartedDuringAnUpdateNeverResumesInThatSameFrame) {
  auto* host = engine.CreateObject("Host")->AddComponent<Scripted>();
  int nextFrameSteps = 0, zeroWaitSteps = 0;
  // Starting both from an update puts their first steps ahead of the routine phase of the same
  // frame, the one place where a wait just begun could be resumed too early.
  host->onUpdate = [&] {
    host->StartRoutine(WaitOnce(0, &zeroWaitSteps));
    host->StartRoutine(WaitOneFrame(&nextFrameSteps));
    host->onUpdate = nullptr;
  };

  Frames(1);
  EXPECT_EQ(zeroWaitSteps, 1) << "a wait of 0 resumes next frame, not in this frame's routine phase";
  EXPECT_EQ(nextFrameSteps, 1);
  Frames(1);
  EXPECT_EQ(zeroWaitSteps, 2);
  EXPECT_EQ(nextFrameSteps, 2);
}

struct WaitCase {
  float timeScale;
  float seconds;
  // This is seconds * 30 / timeScale, rounded up and at least 1. For 0.05 s at full speed that is
  // 1.5, so 2 frames; for 1 s at half speed it is 60.
  int frames;  // frames of 1/30 s real time until the routine resumes
};

class SecondsWaitTest : public EngineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SecondsWaitTest, ResumesInTheFirstFrameAtWhichTheGameTimeHasPassed) {
  const WaitCase c = GetParam();
  engine.SetTimeScale(c.timeScale);
  auto* host = engine.CreateObject("Host")->AddComponent<Scripted>();
  int steps = 0;
  host->StartRoutine(WaitOnce(c.seconds, &steps));

  // Checking one frame early as well as on time pins the exact frame; a wait that ended too soon
  // would pass the second check alone.
  Frames(c.frames - 1);
  EXPECT_EQ(steps, 1) << "still waiting after " << c.frames - 1 << " frames";
  Frames(1);
  EXPECT_EQ(steps, 2) << "resumed at frame " << c.frames;
}

INSTANTIATE_TEST_SUITE_P(Waits, SecondsWaitTest,
                         ::testing::Values(WaitCase{1.0f, 0.0f, 1},    // a wait of 0 is one frame
                                           WaitCase{1.0f, 0.2f, 6},    // six frames of 1/30 s make 0.2 s
                                           WaitCase{1.0f, 1.0f, 30},   //
                                           WaitCase{0.5f, 1.0f, 60},   // half speed: 1 s takes 2 s of real time
                                           WaitCase{2.0f, 1.0f, 15},   //
                                           WaitCase{1.0f, 0.05f, 2}),
                         [](const auto& info) { const auto& c = info.param; return CaseName("wait", c.seconds, "scale", c.timeScale); });  // a part of a frame rounds up

TEST_F(RoutineTest, TimeScaleChangedDuringAWaitStretchesWhatIsLeftOfIt) {
  auto* host = engine.CreateObject("Host")->AddComponent<Scripted>();
  int steps = 0;
  host->StartRoutine(WaitOnce(1.0f, &steps));
  Frames(15);  // half the wait at full speed
  engine.SetTimeScale(0.5f);
  // The first 15 frames used 0.5 s. Each frame now adds 1/60 s of game time, so after 29 more
  // there is still 1/60 s to go.
  Frames(29);
  EXPECT_EQ(steps, 1);
  Frames(1);
  EXPECT_EQ(steps, 2) << "the other half, at half speed, takes 30 frames";
}

TEST_F(RoutineTest, TimeScaleZeroHoldsWaitsButNotNextFrame) {
  engine.SetTimeScale(0);
  auto* host = engine.CreateObject("Host")->AddComponent<Scripted>();
  int waits = 0;
  RoutineProbe& frames = NewProbe();
  host->StartRoutine(WaitOnce(0.1f, &waits));
  host->StartRoutine(CountFrames(&frames));
  Frames(100);
  EXPECT_EQ(waits, 1);
  // One step at the start and one for each of the 100 frames: NextFrame counts frames, not game
  // time.
  EXPECT_EQ(frames.steps, 101);
  EXPECT_EQ(engine.DeltaTime(), 0.0f);
}

TEST_F(RoutineTest, StopByHandleEndsOnlyThatRoutine) {
  auto* host = engine.CreateObject("Host")->AddComponent<Scripted>();
  RoutineProbe& a = NewProbe();
  RoutineProbe& b = NewProbe();
  RoutineHandle stopped = host->StartRoutine(CountFrames(&a));
  RoutineHandle kept = host->StartRoutine(CountFrames(&b));
  Frames(1);

  // The routine is suspended here, so its frame can be destroyed inside this call. One stopped
  // during its own step has to wait until that step suspends.
  host->StopRoutine(stopped);
  EXPECT_TRUE(a.ended) << "a stopped routine's frame is released at once";
  EXPECT_FALSE(host->IsRoutineRunning(stopped));
  Frames(2);
  // Both had 2 steps when a was stopped; only b gains the 2 frames that follow.
  EXPECT_EQ(a.steps, 2);
  EXPECT_EQ(b.steps, 4);
  EXPECT_TRUE(host->IsRoutineRunning(kept));
  EXPECT_FALSE(b.ended);
}

// Stopping one behaviour's routines touches only its own, and frees their slots lowest first, as a walk
// over every slot would: the free list, and so which slot each later routine takes and the order in
// which the routine phase resumes them, stay what recorded runs expect.
TEST_F(RoutineTest, StoppingABehavioursRoutinesFreesOnlyItsOwnLowestSlotFirst) {
  GameObject* aObject = engine.CreateObject("A");
  auto* a = aObject->AddComponent<Scripted>();
  auto* b = engine.CreateObject("B")->AddComponent<Scripted>();
  RoutineProbe& kept1 = NewProbe();
  RoutineProbe& kept2 = NewProbe();
  std::vector<RoutineProbe*> stopped{&NewProbe(), &NewProbe(), &NewProbe()};
  std::vector<int32_t> aSlots;
  // The starts alternate between the two behaviours so that A's slots have B's between them, and
  // freeing a whole run of neighbours would end B's routines too.
  aSlots.push_back(a->StartRoutine(CountFrames(stopped[0])).slot);
  b->StartRoutine(CountFrames(&kept1));
  aSlots.push_back(a->StartRoutine(CountFrames(stopped[1])).slot);
  b->StartRoutine(CountFrames(&kept2));
  aSlots.push_back(a->StartRoutine(CountFrames(stopped[2])).slot);
  Frames(1);

  aObject->SetActive(false);
  for (RoutineProbe* p : stopped) EXPECT_TRUE(p->ended);
  EXPECT_FALSE(kept1.ended);
  EXPECT_FALSE(kept2.ended);
  // The last slot freed is the first taken again: the highest of A's.
  int steps = 0;
  // The free list is last in, first out. If A held slots 0, 2 and 4, freeing them in that order
  // makes the next three starts take 4, 2 and 0, which is aSlots read backwards.
  for (auto slot = aSlots.rbegin(); slot != aSlots.rend(); ++slot)
    EXPECT_EQ(b->StartRoutine(WaitOnce(1.0f, &steps)).slot, *slot);
  Frames(1);
  // One step at the start and one in each of the two frames: the stops and the reuse of slots cost
  // B's routines no turn and gave them no extra one.
  EXPECT_EQ(kept1.steps, 3);
  EXPECT_EQ(kept2.steps, 3);
}

// Both handles name the same slot, so the slot number alone cannot tell whether a handle is still
// current. Stopping through the old one must leave the new routine alone.
TEST_F(RoutineTest, StaleHandleDoesNotStopTheRoutineThatReusedItsSlot) {
  auto* host = engine.CreateObject("Host")->AddComponent<Scripted>();
  RoutineProbe& a = NewProbe();
  RoutineProbe& b = NewProbe();
  RoutineHandle first = host->StartRoutine(CountFrames(&a));
  host->StopRoutine(first);
  RoutineHandle second = host->StartRoutine(CountFrames(&b));
  ASSERT_EQ(first.slot, second.slot) << "the freed slot is reused";

  host->StopRoutine(first);
  EXPECT_FALSE(host->IsRoutineRunning(first));
  EXPECT_TRUE(host->IsRoutineRunning(second));
  Frames(1);
  EXPECT_EQ(b.steps, 2);
  host->StopRoutine(RoutineHandle{});  // an unset handle is harmless
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsAllItsRoutinesForGood) {
  GameObject* o = engine.CreateObject("Host");
  auto* host = o->AddComponent<Scripted>();
  RoutineProbe& a = NewProbe();
  RoutineProbe& b = NewProbe();
  RoutineHandle ha = host->StartRoutine(CountFrames(&a));
  host->StartRoutine(CountFrames(&b));
  Frames(1);

  o->SetActive(false);
  EXPECT_TRUE(a.ended && b.ended);
  EXPECT_FALSE(host->IsRoutineRunning(ha));
  // The object is active again before the frames run, so the unchanged counts show that the
  // routines were ended and not merely paused.
  o->SetActive(true);
  Frames(3);
  EXPECT_EQ(a.steps, 2) << "reactivation does not resume a stopped routine";
  EXPECT_EQ(b.steps, 2);
}

TEST_F(RoutineTest, DeactivatingAParentEndsTheRoutinesOfItsChildren) {
  GameObject* parent = engine.CreateObject("Parent");
  GameObject* child = engine.CreateObject("Child");
  child->SetParent(parent);
  auto* host = child->AddComponent<Scripted>();
  RoutineProbe& p = NewProbe();
  host->StartRoutine(CountFrames(&p));

  // The child's own SetActive is never called; the parent's change has to reach the routines below
  // it.
  parent->SetActive(false);
  EXPECT_TRUE(p.ended);
}

// A routine that switches its own object off in the middle of a step.
class SelfDeactivator : public Behaviour {
 public:
  std::vector<std::string> trace;
  Routine Run() {
    trace.push_back("before");
    co_await NextFrame{};
    trace.push_back("resumed");
    // This ends the object's routines while one of them is executing. Its frame cannot be
    // destroyed under the running code, so the step carries on to the next co_await and the frame
    // is released there.
    gameObject().SetActive(false);
    trace.push_back("after deactivation");
    co_await NextFrame{};
    trace.push_back("never");
  }
};

TEST_F(RoutineTest, RoutineThatDeactivatesItsObjectFinishesItsStepAndIsNeverResumed) {
  GameObject* o = engine.CreateObject("Host");
  auto* d = o->AddComponent<SelfDeactivator>();
  RoutineHandle h = d->StartRoutine(d->Run());
  Frames(1);
  EXPECT_EQ(d->trace, (std::vector<std::string>{"before", "resumed", "after deactivation"}));
  EXPECT_FALSE(d->IsRoutineRunning(h));
  EXPECT_EQ(engine.Routines().ActiveCount(), 0u) << "its slot is freed once it suspends";

  o->SetActive(true);
  Frames(3);
  EXPECT_EQ(d->trace.size(), 3u);
}

// A routine that destroys its own object: the object's memory lives until the frame ends.
class SelfDestroyer : public Behaviour {
 public:
  // The count lives in the test, since the component is gone when the test reads it after the
  // frame.
  int* steps = nullptr;
  Routine Run() {
    co_await NextFrame{};
    ++*steps;
    // Destroy only marks the object here. The rest of this step still uses gameObject(), so
    // freeing the memory at once would leave the routine reading a dead object.
    gameObject().engine().Destroy(&gameObject());
    if (gameObject().IsDestroyed()) ++*steps;  // its own object is still readable
    co_await NextFrame{};
    ++*steps;
  }
};

TEST_F(RoutineTest, RoutineThatDestroysItsObjectFinishesItsStep) {
  auto* d = engine.CreateObject("Host")->AddComponent<SelfDestroyer>();
  int steps = 0;
  d->steps = &steps;
  d->StartRoutine(d->Run());
  Frames(1);
  // One step for resuming and one for finding the object marked as destroyed; the third, after the
  // last wait, must not come.
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(engine.FindByName("Host"), nullptr);
  EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
  Frames(2);
  EXPECT_EQ(steps, 2);
}

class SelfStopper : public Behaviour {
 public:
  // Set from what StartRoutine returns, which is after the first step has run. Run therefore waits
  // a frame before it uses the handle.
  RoutineHandle self;
  int steps = 0;
  Routine Run() {
    co_await NextFrame{};
    StopRoutine(self);
    ++steps;  // the step goes on to its next wait
    co_await NextFrame{};
    ++steps;
  }
};

TEST_F(RoutineTest, RoutineThatStopsItselfFinishesItsStepAndIsNotResumed) {
  auto* s = engine.CreateObject("Host")->AddComponent<SelfStopper>();
  s->self = s->StartRoutine(s->Run());
  Frames(3);
  EXPECT_EQ(s->steps, 1);
  EXPECT_FALSE(s->IsRoutineRunning(s->self));
  EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

// Routines that start and stop one another during the routine phase.
class Juggler : public Behaviour {
 public:
  static constexpr int kSpawned = 1100;  // more than the slot table first holds, so it grows mid-phase
  // All the spawned routines share this counter, so it grows by kSpawned for each frame in which
  // every one of them runs once.
  int spawnedSteps = 0;
  int victimSteps = 0;
  RoutineHandle victim;
  Routine Spawned() {
    for (;;) {
      ++spawnedSteps;
      co_await NextFrame{};
    }
  }
  Routine Victim() {
    for (;;) {
      ++victimSteps;
      co_await NextFrame{};
    }
  }
  // Stops a routine that is still due in this phase, then adds many new ones while the phase is
  // walking the slots. The growing table must not upset the walk, nor may the walk reach the
  // newcomers.
  Routine Spawner() {
    co_await NextFrame{};
    StopRoutine(victim);
    for (int i = 0; i < kSpawned; ++i) StartRoutine(Spawned());
  }
};

TEST_F(RoutineTest, RoutineStartedOrStoppedDuringTheRoutinePhaseIsNotResumedTwiceOrAfterItsStop) {
  auto* j = engine.CreateObject("Host")->AddComponent<Juggler>();
  // Spawner has to start before Victim so that its turn comes first in the phase. The other way
  // round, Victim would already have taken its second step when it was stopped.
  j->StartRoutine(j->Spawner());
  j->victim = j->StartRoutine(j->Victim());
  EXPECT_EQ(j->victimSteps, 1);

  Frames(1);
  EXPECT_EQ(j->spawnedSteps, Juggler::kSpawned) << "each new routine ran only its first step this frame";
  EXPECT_EQ(j->victimSteps, 1) << "stopped before its turn in the same phase";
  Frames(1);
  EXPECT_EQ(j->spawnedSteps, 2 * Juggler::kSpawned);
  // Spawner ended by running off its loop and Victim was stopped, so only the spawned routines
  // remain.
  EXPECT_EQ(engine.Routines().ActiveCount(), static_cast<std::size_t>(Juggler::kSpawned));
}

TEST_F(RoutineTest, DestroyingTheObjectEndsItsRoutines) {
  GameObject* o = engine.CreateObject("Host");
  auto* host = o->AddComponent<Scripted>();
  RoutineProbe& p = NewProbe();
  host->StartRoutine(CountFrames(&p));
  engine.Destroy(o);
  // The routine ends inside the Destroy call, with no frame run in between.
  EXPECT_TRUE(p.ended);
  Frames(2);
  EXPECT_EQ(p.steps, 1);
}

}  // namespace
}  // namespace Pellmora::Testing

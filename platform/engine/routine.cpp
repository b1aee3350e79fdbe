#include "platform/engine/routine.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <new>

#include "platform/engine/engine.h"

namespace Pellmora {

namespace {

// Coroutine frames come from size-classed free lists, so starting a routine in steady play reuses memory.
constexpr std::size_t kClassCount = 6;
constexpr std::size_t kClassSizes[kClassCount] = {128, 256, 512, 1024, 2048, 4096};

struct FreeBlock {
  FreeBlock* next;
};
FreeBlock* freeLists[kClassCount] = {};

// Frames made ahead of play, per size class: a boss's scattered diamonds start many routines at once, and
// the first time that happens must not reach the heap.
constexpr std::size_t kPrewarmed[kClassCount] = {512, 512, 256, 64, 16, 8};

void Prewarm() {
  static bool done = false;
  if (done) return;
  done = true;
  for (std::size_t c = 0; c < kClassCount; ++c) {
    for (std::size_t i = 0; i < kPrewarmed[c]; ++i) {
      auto* b = static_cast<FreeBlock*>(::operator new(kClassSizes[c]));
      b->next = freeLists[c];
      freeLists[c] = b;
    }
  }
}

int ClassOf(std::size_t size) {
  for (std::size_t i = 0; i < kClassCount; ++i)
    if (size <= kClassSizes[i]) return static_cast<int>(i);
  return -1;
}

}  // namespace

void* RoutinePromise::operator new(std::size_t size) {
  int c = ClassOf(size);
  if (c < 0) return ::operator new(size);
  if (FreeBlock* b = freeLists[c]) {
    freeLists[c] = b->next;
    return b;
  }
  return ::operator new(kClassSizes[c]);
}

void RoutinePromise::operator delete(void* p, std::size_t size) {
  int c = ClassOf(size);
  if (c < 0) {
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = freeLists[c];
  freeLists[c] = b;
}

void RoutinePromise::unhandled_exception() { std::terminate(); }

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle) handle.destroy();
    handle = o.handle;
    o.handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle) handle.destroy();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wakeFrame = h.promise().engine->FrameCount() + 1;
  h.promise().wakeTime = -1e300;
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
  const Engine& e = *h.promise().engine;
  h.promise().wakeFrame = e.FrameCount() + 1;
  h.promise().wakeTime = e.GameTime() + (seconds > 0 ? seconds : 0);  // a negative or NaN wait is 0
}

RoutineScheduler::RoutineScheduler() {
  Prewarm();
  slots.reserve(1024);
  freeSlots.reserve(1024);
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine, int64_t /*frame*/) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  int32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = static_cast<int32_t>(slots.size());
    slots.push_back({});
  }
  Slot& s = slots[static_cast<std::size_t>(index)];
  occupiedEnd = std::max(occupiedEnd, static_cast<std::size_t>(index) + 1);
  s.handle = h;
  h.promise().engine = &owner->gameObject().engine();
  Link(index, owner);
  s.running = false;
  s.stopRequested = false;
  RoutineHandle result{index, s.generation};
  Resume(index);  // the first step runs inside the starting call
  return result;
}

void RoutineScheduler::Resume(int32_t index) {
  auto i = static_cast<std::size_t>(index);
  slots[i].running = true;
  Routine::Handle h = slots[i].handle;
  h.resume();
  // `slots` may have grown during the step: index again.
  slots[i].running = false;
  if (h.done() || slots[i].stopRequested) Free(index);
}

void RoutineScheduler::Free(int32_t index) {
  Slot& s = slots[static_cast<std::size_t>(index)];
  Routine::Handle h = s.handle;
  Unlink(index);
  s.handle = {};
  s.stopRequested = false;
  ++s.generation;
  freeSlots.push_back(index);
  while (occupiedEnd > 0 && !slots[occupiedEnd - 1].handle) --occupiedEnd;
  if (h) h.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!IsRunning(handle)) return;
  Slot& s = slots[static_cast<std::size_t>(handle.slot)];
  if (s.running)
    s.stopRequested = true;  // it is executing now: end it when it suspends
  else
    Free(handle.slot);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (handle.slot < 0 || static_cast<std::size_t>(handle.slot) >= slots.size()) return false;
  const Slot& s = slots[static_cast<std::size_t>(handle.slot)];
  return s.handle && s.generation == handle.generation && !s.stopRequested;
}

void RoutineScheduler::Link(int32_t index, Behaviour* owner) {
  Slot& s = slots[static_cast<std::size_t>(index)];
  s.owner = owner;
  s.prevOfOwner = s.nextOfOwner = -1;
  if (!owner) return;
  // After the last of the owner's slots below this one: a behaviour holds a few routines at most.
  int32_t before = -1;
  for (int32_t i = owner->firstRoutine; i >= 0 && i < index; i = slots[static_cast<std::size_t>(i)].nextOfOwner)
    before = i;
  s.prevOfOwner = before;
  s.nextOfOwner = before < 0 ? owner->firstRoutine : slots[static_cast<std::size_t>(before)].nextOfOwner;
  if (before < 0)
    owner->firstRoutine = index;
  else
    slots[static_cast<std::size_t>(before)].nextOfOwner = index;
  if (s.nextOfOwner >= 0) slots[static_cast<std::size_t>(s.nextOfOwner)].prevOfOwner = index;
}

void RoutineScheduler::Unlink(int32_t index) {
  Slot& s = slots[static_cast<std::size_t>(index)];
  if (!s.owner) return;
  if (s.prevOfOwner >= 0)
    slots[static_cast<std::size_t>(s.prevOfOwner)].nextOfOwner = s.nextOfOwner;
  else
    s.owner->firstRoutine = s.nextOfOwner;
  if (s.nextOfOwner >= 0) slots[static_cast<std::size_t>(s.nextOfOwner)].prevOfOwner = s.prevOfOwner;
  s.owner = nullptr;
  s.prevOfOwner = s.nextOfOwner = -1;
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  if (!owner) return;
  for (int32_t i = owner->firstRoutine; i >= 0;) {
    Slot& s = slots[static_cast<std::size_t>(i)];
    const int32_t next = s.nextOfOwner;
    if (s.running) {
      // It is executing now and ends when it suspends; off its owner's list already, since the owner may
      // be released before then.
      s.stopRequested = true;
      Unlink(i);
    } else {
      Free(i);
    }
    i = next;
  }
}

void RoutineScheduler::StopEverything() {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    Slot& s = slots[i];
    if (!s.handle) continue;
    if (s.running) {
      s.stopRequested = true;
      Unlink(static_cast<int32_t>(i));
    } else {
      Free(static_cast<int32_t>(i));
    }
  }
}

void RoutineScheduler::RunDue(int64_t frame, double time) {
  // Walk by index: a step may start routines (appended or reusing slots) and stop others.
  // A routine started now waits for a later frame, so it is not resumed twice, and none beyond the last
  // slot held when the walk began is due.
  const std::size_t end = occupiedEnd;
  // Only a step changes the slots (they never shrink), so the bound is worked out again after each.
  std::size_t bound = std::min(end, slots.size());
  // The small tolerance lets six frames of 1/30 s count as the 0.2 s they are meant to be.
  const double dueTime = time + 1e-6;
  for (std::size_t i = 0; i < bound; ++i) {
    Slot& s = slots[i];
    if (!s.handle || s.running || s.stopRequested) continue;
    const RoutinePromise& p = s.handle.promise();
    if (p.wakeFrame <= frame && dueTime >= p.wakeTime) {
      Resume(static_cast<int32_t>(i));
      bound = std::min(end, slots.size());
    }
  }
}

}  // namespace Pellmora

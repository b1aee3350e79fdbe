#pragma once
// Time-sliced routines on C++20 coroutines. A routine is created suspended and does nothing until a
// behaviour starts it; its first step then runs inside the starting call. `co_await NextFrame{}` resumes
// in the next frame's routine phase, `co_await Seconds{s}` in the first frame at which s seconds of game
// time have passed (never the same frame). Frames come from a free list, so steady play allocates nothing.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Pellmora {

class Behaviour;
class Engine;

struct RoutinePromise;

class Routine {
 public:
  using promise_type = RoutinePromise;
  using Handle = std::coroutine_handle<RoutinePromise>;

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = handle;
    handle = {};
    return h;
  }

 private:
  Handle handle;
};

struct RoutinePromise {
  const Engine* engine = nullptr;  // its owner's, set when started: its waits read that engine's clock
  int64_t wakeFrame = 0;
  double wakeTime = 0;

  Routine get_return_object() { return Routine{Routine::Handle::from_promise(*this)}; }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();

  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);
};

// Wait for the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Wait `seconds` of game time (at least until the next frame).
struct Seconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Names a started routine. The generation catches a handle whose routine has ended and whose slot was reused.
struct RoutineHandle {
  int32_t slot = -1;
  uint32_t generation = 0;
  bool IsSet() const { return slot >= 0; }
};

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();

  RoutineHandle Start(Behaviour* owner, Routine routine, int64_t frame);
  void Stop(RoutineHandle handle);
  void StopAll(const Behaviour* owner);
  void StopEverything();
  bool IsRunning(RoutineHandle handle) const;
  // Resumes every routine whose wait is over.
  void RunDue(int64_t frame, double time);
  std::size_t ActiveCount() const { return slots.size() - freeSlots.size(); }

 private:
  struct Slot {
    Routine::Handle handle;
    Behaviour* owner = nullptr;  // set while the slot is on its owner's list
    int32_t nextOfOwner = -1;    // the owner's next routine, by slot
    int32_t prevOfOwner = -1;
    uint32_t generation = 0;
    bool running = false;
    bool stopRequested = false;
  };
  void Resume(int32_t index);
  void Free(int32_t index);
  // Each behaviour's routines are a list through the slots, in slot order: stopping them all frees them in
  // the order a walk over every slot would, so the free list, and which slot the next routine takes, come
  // out as they always did.
  void Link(int32_t index, Behaviour* owner);
  void Unlink(int32_t index);

  std::vector<Slot> slots;
  std::vector<int32_t> freeSlots;
  std::size_t occupiedEnd = 0;  // one past the last slot holding a routine: the due walk stops there
};

}  // namespace Pellmora

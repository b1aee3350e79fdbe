// Once play is under way a frame allocates nothing: a busy scene of routines, moving trigger colliders,
// pooled objects handed out and taken back, points and sounds, stepped after a warm-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/render.h"
#include "platform/services/object_pool.h"
#include "platform/services/score_keeper.h"
#include "platform/services/sound_player.h"
#include "tests/platform/engine/engine_test_support.h"
#include "tests/platform/engine/heap_counter.h"
#include "platform/services/services.h"

namespace Pellmora::Testing {
namespace {

// Sways sideways through its neighbours, now and then resting, and flashes a short routine every second.
class Swayer : public Behaviour {
 public:
  int phase = 0;
  int contacts = 0;

 private:
  void OnActivate() override { StartRoutine(Sway()); }
  void OnUpdate() override {
    if ((World().FrameCount() + phase) % 30 == 0) StartRoutine(Flash());
  }
  void OnContactBegin(Collider& other) override {
    ++contacts;
    if (other.gameObject().tag == "Diamond") Services::Of(*this).score.AddPoints(1);
    Services::Of(*this).sound.PlaySound(SoundId::Hit);
  }
  Routine Sway() {
    for (int step = phase;; ++step) {
      transform().Translate({(step / 20) % 2 == 0 ? 0.05f : -0.05f, 0, 0}, Space::World);
      if (step % 15 == 0)
        co_await Seconds{0.1f};
      else
        co_await NextFrame{};
    }
  }
  Routine Flash() {
    gameObject().GetComponent<Animator>()->Play(2);
    co_await Seconds{0.2f};
    gameObject().GetComponent<Animator>()->Play(1);
  }
};

// Hands a diamond out every few frames, lets it sit among the swayers, and takes it back later.
class DiamondDealer : public Behaviour {
 private:
  void OnUpdate() override {
    if (World().FrameCount() % 3 != 0) return;
    GameObject* d = ObjectPool::In(World())->Take("Diamond");
    if (!d) return;  // the stock ran dry: leave this one out
    d->transform.SetPosition({Rng().Range(0.0f, 16.0f), Rng().Range(0.0f, 18.0f), 0});
    StartRoutine(TakeBackLater(d));
  }
  Routine TakeBackLater(GameObject* d) {
    co_await Seconds{0.4f};
    ObjectPool::In(World())->Return(d);
  }
};

class FrameAllocationTest : public EngineTest {
 protected:
  FrameAllocationTest() {
    Services::Of(engine).score.ResetAll();
    Services::Of(engine).sound.ResetCounts();
    engine.random.Seed(2024);
    auto* pool = engine.CreateObject("ObjectPool")->AddComponent<ObjectPool>();
    pool->Fill({{"Diamond", 8}}, [this](const std::string& type) {
      GameObject* d = engine.CreateObject(type, "Diamond");
      d->AddComponent<CircleCollider>()->radius = 0.3f;
      d->AddComponent<SpriteRenderer>()->look = {2};
      return d;
    });
    engine.CreateObject("Dealer")->AddComponent<DiamondDealer>();
    for (int i = 0; i < kSwayers; ++i) {
      GameObject* o = engine.CreateToAwaken("Swayer", "Obstacle");
      o->transform.SetPosition({static_cast<float>(i % 20) * 0.8f, static_cast<float>(i / 20) * 2.0f, 0});
      o->AddComponent<BoxCollider>();
      o->AddComponent<Animator>()->Play(1);
      o->AddComponent<TrailRenderer>();
      o->AddComponent<Swayer>()->phase = i;
      engine.Awaken(o);
    }
  }
  static constexpr int kSwayers = 200;
};

TEST_F(FrameAllocationTest, SteadyFramesAllocateNothing) {
  Frames(150);  // warm-up: every list reaches its working size, every routine frame size is in the free list

  const int hitsBefore = Services::Of(engine).sound.Plays(SoundId::Hit);
  const int64_t pointsBefore = Services::Of(engine).score.Current();
  const std::uint64_t before = HeapAllocations();
  Frames(300);
  const std::uint64_t allocated = HeapAllocations() - before;

  EXPECT_EQ(allocated, 0u) << "heap allocations in 300 steady frames";
  // The scene must really be busy for the count to mean anything.
  EXPECT_GT(Services::Of(engine).sound.Plays(SoundId::Hit) - hitsBefore, 300) << "contacts keep beginning";
  EXPECT_GT(Services::Of(engine).score.Current(), pointsBefore) << "diamonds keep being met";
  EXPECT_GT(engine.Routines().ActiveCount(), static_cast<std::size_t>(kSwayers));
}

// Lets a pointer escape, so the compiler cannot drop a new and delete pair.
template <class T>
T* Escape(T* p) {
  static T* volatile sink;
  sink = p;
  return sink;
}

TEST(HeapCounterTest, CountsAllocationsOfEveryForm) {
  struct alignas(64) Wide {
    char bytes[64];
  };
  const std::uint64_t before = HeapAllocations();
  delete Escape(new int(1));
  delete[] Escape(new char[100]);
  delete Escape(new Wide);
  delete Escape(new (std::nothrow) int(2));
  EXPECT_EQ(HeapAllocations() - before, 4u);
}

// The C forms count as our code's too: a frame that took memory with malloc would otherwise pass.
TEST(HeapCounterTest, CountsTheCAllocationFunctionsAsOurs) {
  if (!Bench::CountsCAllocations()) GTEST_SKIP() << "a sanitizer's runtime owns malloc in this build";
  const std::uint64_t before = HeapAllocations();
  const std::uint64_t libraryBefore = Bench::LibraryAllocations();
  void* p = Escape(std::malloc(24));
  p = Escape(std::realloc(p, 4000));  // a move or a growth in place: a call on the heap either way
  std::free(p);
  std::free(Escape(std::calloc(3, 8)));
  std::free(Escape(std::aligned_alloc(64, 128)));
  void* aligned = nullptr;
  ASSERT_EQ(posix_memalign(&aligned, 32, 40), 0);
  std::free(Escape(aligned));
  EXPECT_EQ(HeapAllocations() - before, 5u);
  EXPECT_EQ(Bench::LibraryAllocations(), libraryBefore) << "called from our code, not a library's";

  // Freeing through realloc takes nothing.
  void* q = Escape(std::malloc(8));
  const std::uint64_t beforeFree = HeapAllocations();
  EXPECT_EQ(std::realloc(q, 0), nullptr);
  EXPECT_EQ(HeapAllocations(), beforeFree);
}

// What another library asks for (the C library's strdup, on behalf of its caller) is counted apart.
TEST(HeapCounterTest, CountsALibrarysAllocationsApartFromOurs) {
  if (!Bench::CountsCAllocations()) GTEST_SKIP() << "a sanitizer's runtime owns malloc in this build";
  const std::uint64_t before = HeapAllocations();
  const std::uint64_t libraryBefore = Bench::LibraryAllocations();
  std::free(Escape(strdup("a line")));
  EXPECT_EQ(HeapAllocations(), before);
  EXPECT_EQ(Bench::LibraryAllocations() - libraryBefore, 1u);
}

}  // namespace
}  // namespace Pellmora::Testing

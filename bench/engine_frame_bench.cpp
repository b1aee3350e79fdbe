// The cost of one engine frame: N active behaviours (200 by default), each with a trigger box that sways
// through its neighbours and a routine that waits a frame, now and then a tenth of a second, and starts
// a short flash routine every second; and beside them M objects of the same make waiting inactive, as a
// pool's stock does, which must cost nothing (compare 200/0 with 200/2000). Reports nanoseconds per frame
// and heap allocations per frame; a steady frame that allocates is an error, and the program then exits
// with status 1.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/alloc_counter.h"
#include "bench/bench_support.h"
#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/render.h"

namespace Pellmora {
namespace {

constexpr float kFrameTime = 1.0f / 30.0f;

class Swayer : public Behaviour {
 public:
  int phase = 0;
  int contacts = 0;

 private:
  void OnActivate() override { StartRoutine(Sway()); }
  void OnUpdate() override {
    if ((World().FrameCount() + phase) % 30 == 0) StartRoutine(Flash());
  }
  void OnContactBegin(Collider&) override { ++contacts; }

  Routine Sway() {
    for (int step = phase;; ++step) {
      transform().Translate({(step / 20) % 2 == 0 ? 0.04f : -0.04f, 0, 0}, Space::World);
      if (step % 15 == 0)
        co_await Seconds{0.1f};
      else
        co_await NextFrame{};
    }
  }
  Routine Flash() {
    gameObject().GetComponent<SpriteRenderer>()->color = {1, 0.5f, 0.5f, 1};
    co_await Seconds{0.2f};
    gameObject().GetComponent<SpriteRenderer>()->color = {1, 1, 1, 1};
  }
};

// A course-like band: the objects stand along x, three high, 0.7 apart, so each box of size 1 overlaps a
// few neighbours and the sway makes contacts begin and end all the time.
void BuildSwarm(Engine& engine, int count, int idle) {
  for (int i = 0; i < count + idle; ++i) {
    GameObject* o = engine.CreateToAwaken("Swayer", "Obstacle");
    o->transform.SetPosition({static_cast<float>(i / 3) * 0.7f, static_cast<float>(i % 3) * 1.5f, 0});
    o->AddComponent<BoxCollider>();
    o->AddComponent<SpriteRenderer>()->look = {3};
    o->AddComponent<Swayer>()->phase = i;
    if (i >= count) o->SetActive(false);  // in stock, the way a pool keeps it
    engine.Awaken(o);
  }
}

int TotalContacts(const Engine& engine) {
  int n = 0;
  for (const auto& o : engine.Objects())
    if (auto* s = o->GetComponent<Swayer>()) n += s->contacts;
  return n;
}

void BM_EngineFrame(benchmark::State& state) {
  Engine engine;
  BuildSwarm(engine, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (int i = 0; i < 150; ++i) engine.Step(kFrameTime);  // warm-up: lists and free lists at working size

  const int contactsBefore = TotalContacts(engine);
  const std::uint64_t allocationsBefore = Bench::HeapAllocations();
  for (auto _ : state) engine.Step(kFrameTime);
  const std::uint64_t allocations = Bench::HeapAllocations() - allocationsBefore;

  const auto frames = static_cast<double>(state.iterations());
  state.counters["contacts_per_frame"] = static_cast<double>(TotalContacts(engine) - contactsBefore) / frames;
  state.counters["routines"] = static_cast<double>(engine.Routines().ActiveCount());
  Bench::ReportAllocations(state, allocations, "allocs_per_frame", "steady frames");
}

BENCHMARK(BM_EngineFrame)
    ->ArgNames({"active", "idle"})
    ->Args({200, 0})
    ->Args({50, 0})
    ->Args({800, 0})
    ->Args({200, 2000})
    ->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace Pellmora

int main(int argc, char** argv) { return Pellmora::Bench::RunBenchmarks(argc, argv); }

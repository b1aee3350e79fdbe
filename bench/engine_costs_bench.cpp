// Engine costs that must not grow with what the scene holds:
//   BM_DestroyScene/N   clearing a scene of N objects in play, each with a behaviour that waits in a
//                       routine and a trigger box (as a reload does); reported per object, it should stay
//                       flat as N grows.
//   BM_DestroyOne/N     destroying one object in play among N others and the frame that releases it
//                       (its replacement made, and settled in, untimed); BM_QuietFrame/N is the same
//                       frame with nothing destroyed, so the difference is the whole destroy.
//   BM_PoolTake/N       one take and one return of a pooled object while the pool holds N in stock over
//                       four types; it should not depend on N. A take and a return allocate nothing.
// usage: build/engine_costs_bench [--benchmark_repetitions=5 --benchmark_report_aggregates_only=true]
#include <benchmark/benchmark.h>

#include <string>

#include "bench/alloc_counter.h"
#include "bench/bench_support.h"
#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/services/object_pool.h"

namespace Pellmora {
namespace {

constexpr float kFrameTime = 1.0f / 30.0f;

class Waiter : public Behaviour {
 private:
  void OnActivate() override { StartRoutine(Wait()); }
  void OnUpdate() override {}
  Routine Wait() {
    for (;;) co_await Seconds{0.5f};
  }
};

GameObject* MakeWaiter(Engine& engine, int i) {
  GameObject* o = engine.CreateToAwaken("Waiter", "Obstacle");
  o->transform.SetPosition({static_cast<float>(i) * 2.0f, 0, 0});
  o->AddComponent<BoxCollider>();
  o->AddComponent<Waiter>();
  engine.Awaken(o);
  return o;
}

void BM_DestroyScene(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < count; ++i) MakeWaiter(engine, i);
    engine.Step(kFrameTime);
    state.ResumeTiming();
    engine.BuildScene();  // no builder: the scene is cleared and stays empty
  }
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DestroyOne(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  std::vector<GameObject*> live;
  for (int i = 0; i < count; ++i) live.push_back(MakeWaiter(engine, i));
  engine.Step(kFrameTime);
  std::size_t next = 0;
  for (auto _ : state) {
    // The oldest goes (the front of the walk lists, where removal costs most), and the frame's end
    // releases it.
    engine.Destroy(live[next]);
    engine.Step(0);
    state.PauseTiming();
    live[next] = MakeWaiter(engine, static_cast<int>(next));
    next = (next + 1) % live.size();
    engine.Step(0);  // the replacement's first steps
    state.ResumeTiming();
  }
}

void BM_QuietFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  for (int i = 0; i < count; ++i) MakeWaiter(engine, i);
  engine.Step(kFrameTime);
  for (auto _ : state) engine.Step(0);
}

void BM_PoolTake(benchmark::State& state) {
  const int stock = static_cast<int>(state.range(0));
  Engine engine;
  GameObject* holder = engine.CreateObject("ObjectPool");
  auto* pool = holder->AddComponent<ObjectPool>();
  const char* types[] = {"Stone", "Diamond", "Gear", "Sheet"};
  std::vector<ObjectPool::StockEntry> entries;
  for (const char* t : types) entries.push_back({t, stock / 4});
  pool->Fill(entries, [&engine](const std::string& type) {
    GameObject* o = engine.CreateObject(type, "Obstacle");
    o->AddComponent<BoxCollider>();
    return o;
  });
  engine.Step(kFrameTime);
  int turn = 0;
  const std::uint64_t allocationsBefore = Bench::HeapAllocations();
  for (auto _ : state) {
    GameObject* o = pool->Take(types[turn]);
    pool->Return(o);
    turn = (turn + 1) & 3;
  }
  Bench::ReportAllocations(state, Bench::HeapAllocations() - allocationsBefore, "allocs_per_take", "takes");
}

BENCHMARK(BM_DestroyScene)->ArgName("objects")->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyOne)->ArgName("objects")->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_QuietFrame)->ArgName("objects")->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PoolTake)->ArgName("stock")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace Pellmora

int main(int argc, char** argv) { return Pellmora::Bench::RunBenchmarks(argc, argv); }

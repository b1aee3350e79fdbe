// A benchmark with an allocation planted in its frame, for the test of the benchmarks' allocation check
// (tests/tools/bench_allocations_test.sh): an engine frame whose one behaviour takes a block from the
// heap on each update (planted:1) must fail its benchmark and make the program exit 1; the same frame
// without it (planted:0) passes.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/alloc_counter.h"
#include "bench/bench_support.h"
#include "platform/engine/engine.h"

namespace Pellmora {
namespace {

class Planted : public Behaviour {
 public:
  bool allocates = false;

 private:
  void OnUpdate() override {
    if (!allocates) return;
    auto block = std::make_unique<int>(1);
    benchmark::DoNotOptimize(block.get());
  }
};

void BM_Frame(benchmark::State& state) {
  Engine engine;
  GameObject* o = engine.CreateToAwaken("Planted", "Untagged");
  o->AddComponent<Planted>()->allocates = state.range(0) != 0;
  engine.Awaken(o);
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 30.0f);  // warm-up, as the real benchmarks do
  const std::uint64_t before = Bench::HeapAllocations();
  for (auto _ : state) engine.Step(1.0f / 30.0f);
  Bench::ReportAllocations(state, Bench::HeapAllocations() - before, "allocs_per_frame", "steady frames");
}

BENCHMARK(BM_Frame)->ArgName("planted")->Arg(0)->Arg(1);

}  // namespace
}  // namespace Pellmora

int main(int argc, char** argv) { return Pellmora::Bench::RunBenchmarks(argc, argv); }

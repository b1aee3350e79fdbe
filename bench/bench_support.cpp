/*
 * Loads the shared scene on first use and carries an allocation found in any benchmark through to
 * the exit status.
 */
#include "bench/bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/run/game_scene.h"

namespace Pellmora::Bench {

namespace {
bool steadyAllocated = false;
}

const SceneFile& GameScene() {
  // A function-local static, so the returned reference stays valid between calls.
  static const SceneLoad load = LoadGameScene();
  if (!load.scene) {
    std::fprintf(stderr, "benchmark: %s\n", load.error.c_str());
    std::exit(2);
  }
  return *load.scene;
}

void ReportAllocations(benchmark::State& state, std::uint64_t allocations, const char* counter, const char* what) {
  state.counters[counter] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  // Tests the total, not the average: 3 allocations in 1000 iterations report 0.003 and still
  // fail.
  if (allocations != 0) {
    steadyAllocated = true;
    state.SkipWithError((std::string(what) + " allocated " + std::to_string(allocations) + " times").c_str());
  }
}

int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The flag is never cleared, so later passing benchmarks cannot hide a failure.
  return steadyAllocated ? 1 : 0;
}

}  // namespace Pellmora::Bench

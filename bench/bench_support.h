#pragma once
// What every benchmark of the game shares: the game's scene file, the allocation check of steady frames
// and a main that fails when one allocated.
#include <benchmark/benchmark.h>

#include <cstdint>

namespace Pellmora {
struct SceneFile;
}

namespace Pellmora::Bench {

// The game's own scene file, loaded once; a faulty one ends the program with status 2.
const SceneFile& GameScene();

// Reports `allocations` per iteration under `counter`. Steady play must allocate nothing: any allocation
// fails this benchmark and makes the program's exit status 1.
void ReportAllocations(benchmark::State& state, std::uint64_t allocations, const char* counter, const char* what);

// Runs the benchmarks named on the command line; 1 if a steady frame allocated, 2 for a bad argument.
int RunBenchmarks(int argc, char** argv);

}  // namespace Pellmora::Bench

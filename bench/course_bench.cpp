// The cost of the endless course on the game's own scene: one column with its pickup (the generator's
// draws and takes, the pieces going back to the pool), and one whole frame of mode 0 while the cube
// rides a super chain through the course. Reports nanoseconds and heap allocations per column or frame;
// allocating in steady play is an error, and the program then exits with status 1.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/run/runner.h"
#include "bench/alloc_counter.h"
#include "bench/bench_support.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/player/player_controller.h"
#include "platform/services/object_pool.h"

namespace Pellmora {
namespace {


PlayerController* Cube(const Engine& world) {
  GameObject* o = world.FindWithTag("Player");
  return o ? o->GetComponent<PlayerController>() : nullptr;
}

void BM_CourseColumn(benchmark::State& state) {
  Runner runner(Bench::GameScene());
  runner.Build(5);
  GameManager* gm = GameManager::In(runner.engine());
  ObjectPool* pool = ObjectPool::In(runner.engine());
  std::vector<GameObject*> out;
  out.reserve(64);
  auto column = [&] {
    RunState::Of(runner.engine()).mileStones = gm->CreateObstacleObject();
    gm->CreateDiamondPowerUp(RunState::Of(runner.engine()).mileStones, gm->minY, gm->maxY);
    gm->PowerCount = 0;
    out.clear();
    pool->ForEachOwned([&](const std::string&, GameObject* o) {
      if (!o->inPoolStock) out.push_back(o);
    });
    for (GameObject* o : out) pool->Return(o);
  };
  for (int i = 0; i < 200; ++i) column();
  const std::uint64_t before = Bench::HeapAllocations();
  for (auto _ : state) column();
  Bench::ReportAllocations(state, Bench::HeapAllocations() - before, "allocs_per_iteration", "columns");
}

void BM_ModeZeroFrame(benchmark::State& state) {
  Runner runner(Bench::GameScene());
  runner.Build(5);
  runner.PressButton(ModeButton(0));
  auto ride = [&] {
    PlayerController* cube = Cube(runner.engine());
    if (cube->MileStoneList.size() >= 2) {
      cube->IsSuper = true;
      cube->StepDash = 1 << 30;
    }
    runner.Step();
  };
  for (int i = 0; i < 1500; ++i) ride();  // warm-up: every kind of column and pickup has come by
  const int columnsBefore = GameManager::In(runner.engine())->columnsPlaced;
  const std::uint64_t before = Bench::HeapAllocations();
  for (auto _ : state) ride();
  Bench::ReportAllocations(state, Bench::HeapAllocations() - before, "allocs_per_iteration", "mode-0 frames");
  state.counters["columns_per_frame"] =
      static_cast<double>(GameManager::In(runner.engine())->columnsPlaced - columnsBefore) /
      static_cast<double>(state.iterations());
}

BENCHMARK(BM_CourseColumn)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ModeZeroFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Pellmora

int main(int argc, char** argv) { return Pellmora::Bench::RunBenchmarks(argc, argv); }

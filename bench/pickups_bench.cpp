// The cost of power-ups on the game's own scene, with the cube waiting before the run: a frame in which
// a power-up is picked up, applied, undone and put back (Duration 0, so the whole path runs in one
// contact), and a frame with the magnet's suction area pulling a dozen diamonds. Reports nanoseconds and
// heap allocations per frame; allocating is an error, and the program then exits with status 1.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "app/run/runner.h"
#include "bench/alloc_counter.h"
#include "bench/bench_support.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/pickups/collect_unit_controller.h"
#include "gameplay/pickups/power_up_controller.h"
#include "gameplay/player/player_controller.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/object_pool.h"

namespace Pellmora {
namespace {


Vector3 CubeAt(const Engine& world) { return world.FindWithTag("Player")->transform.position(); }

void BM_PickupFrame(benchmark::State& state) {
  Runner runner(Bench::GameScene());
  runner.Build(5);
  const char* kinds[] = {"SlowPower", "GlassesPower", "MagnetPower", "CoinPower"};
  int next = 0;
  auto frame = [&] {
    GameObject* power = ObjectPool::In(runner.engine())->Take(kinds[next++ % 4]);
    if (power) {
      power->GetComponent<PowerUpController>()->Duration = 0;
      power->transform.SetPosition(CubeAt(runner.engine()));
      ++GameManager::In(runner.engine())->PowerCount;
    }
    runner.Step();
  };
  for (int i = 0; i < 100; ++i) frame();
  const std::uint64_t before = Bench::HeapAllocations();
  for (auto _ : state) frame();
  Bench::ReportAllocations(state, Bench::HeapAllocations() - before, "allocs_per_frame", "pickup frames");
}

void BM_MagnetFrame(benchmark::State& state) {
  Runner runner(Bench::GameScene());
  runner.Build(5);
  ObjectPool* pool = ObjectPool::In(runner.engine());
  auto magnet = [&] {
    if (GameObject* m = pool->Take("MagnetPower")) {
      m->GetComponent<PowerUpController>()->Duration = 1e9f;
      m->transform.SetPosition(CubeAt(runner.engine()));
    }
  };
  // Diamonds in a ring just inside the suction circle; each one collected comes straight back out.
  auto frame = [&] {
    for (int i = 0; i < 2; ++i)
      if (GameObject* d = pool->Take("Diamond")) {
        const float a = static_cast<float>(runner.engine().FrameCount() * 2 + i) * 0.9f;
        d->transform.SetPosition(CubeAt(runner.engine()) + Vector3{2.2f * std::cos(a), 0.5f + 2.2f * std::sin(a), 0});
      }
    runner.Step();
  };
  magnet();
  for (int i = 0; i < 200; ++i) frame();
  const int64_t coins = runner.GetServices().wallet.AddedThisSession();
  const std::uint64_t before = Bench::HeapAllocations();
  for (auto _ : state) frame();
  Bench::ReportAllocations(state, Bench::HeapAllocations() - before, "allocs_per_frame", "magnet frames");
  state.counters["diamonds_per_frame"] =
      static_cast<double>(runner.GetServices().wallet.AddedThisSession() - coins) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_PickupFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MagnetFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Pellmora

int main(int argc, char** argv) { return Pellmora::Bench::RunBenchmarks(argc, argv); }

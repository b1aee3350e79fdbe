// Headless play with the bot, per mode, on the game's own scene: frames per second (items per second),
// and heap allocations per frame once play is under way, which must be 0 (the program then exits with
// status 1). A death ends the run; a new one is built and warmed up outside the measurement. Instructions
// per frame come from tools/callgrind.sh (see the README, "Benchmarks").
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/runner.h"
#include "app/tools/bot.h"
#include "bench/alloc_counter.h"
#include "bench/bench_support.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/player/player_controller.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"

namespace Pellmora {
namespace {

constexpr int kWarmUpFrames = 300;

struct Play {
  std::unique_ptr<Runner> runner;
  Bot bot;
  void Start(int mode, uint64_t seed) {
    runner.reset();
    GameManager::ResetProgramState();  // the runner brings fresh services
    runner = std::make_unique<Runner>(Bench::GameScene());
    runner->Build(seed);
    runner->PressButton(ModeButton(mode));
    bot = Bot();
    for (int i = 0; i < kWarmUpFrames; ++i) Frame();
  }
  void Frame() {
    Engine& e = runner->engine();
    if (bot.Decide(e, runner->FrameTime())) e.input.PressMouse(0);
    runner->Step(false);
  }
  bool Dead() const {
    const GameManager* gm = GameManager::Instance();
    return !gm || !gm->playerController || gm->playerController->IsDie();
  }
};

void BM_BotPlay(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  Play play;
  uint64_t seed = 1;
  play.Start(mode, seed);
  std::uint64_t allocations = 0, runs = 1;
  for (auto _ : state) {
    std::uint64_t before = Bench::HeapAllocations();
    play.Frame();
    allocations += Bench::HeapAllocations() - before;
    if (play.Dead()) {
      state.PauseTiming();
      play.Start(mode, ++seed);
      ++runs;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["runs"] = static_cast<double>(runs);
  Bench::ReportAllocations(state, allocations, "allocs_per_frame", "steady frames");
}

BENCHMARK(BM_BotPlay)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Pellmora

int main(int argc, char** argv) { return Pellmora::Bench::RunBenchmarks(argc, argv); }

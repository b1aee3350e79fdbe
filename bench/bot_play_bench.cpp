// Headless steady play per mode, on the game's own scene, the game's cost and the bot's apart. Before
// anything is timed the bot plays a run of kRunFrames frames (seeds tried in turn until one has no
// death) and its taps are kept; then
//   BM_Game     that run replayed from its taps: the game's frames alone (items per second: frames per
//               second per core), checked to end in the recorded state
//   BM_Bot      the bot deciding on that run as it plays, timed by hand around each decision alone
//   BM_BotPlay  the bot and the game together, as `pellmora --headless --bot` plays
// Each also counts the heap allocations per frame once play is under way, which must be 0 (the program
// then exits with status 1). A run is played to its end and begun again from its seed outside the
// timing, so every measured frame is a frame of steady play, never a death or a game-over screen.
// Instructions per frame come from tools/callgrind.sh.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/run/runner.h"
#include "app/tools/bot.h"
#include "app/tools/replay.h"
#include "app/tools/state_hash.h"
#include "bench/alloc_counter.h"
#include "bench/bench_support.h"
#include "gameplay/flow/game_manager.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"

namespace Pellmora {
namespace {

constexpr int kWarmUpFrames = 300;  // the pooled objects have been out once, the lists have grown
constexpr int kRunFrames = 3000;    // 100 s of play, counted after the warm-up
constexpr int kSeedsTried = 8;

// One run of a mode from a seed: warmed up, then stepped frame by frame.
struct Play {
  std::unique_ptr<Runner> runner;
  Bot bot;
  int frame = 0;
  void Start(int mode, uint64_t seed) {
    runner.reset();
    runner = std::make_unique<Runner>(Bench::GameScene());
    runner->Build(seed);
    runner->PressButton(ModeButton(mode));
    bot = Bot();
    frame = 0;
  }
  bool BotTaps() { return bot.Decide(runner->engine(), runner->FrameTime()) & ReplayFrame::kMouse; }
  void Step(bool tap) {
    runner->Step(tap);
    ++frame;
  }
};

// A bot run with no death, and its taps frame by frame (warm-up first).
struct SteadyRun {
  uint64_t seed = 0;
  std::vector<bool> taps;
  uint64_t endHash = 0;
};

const SteadyRun& SteadyRunOf(int mode) {
  static SteadyRun runs[3];
  SteadyRun& run = runs[mode];
  if (run.seed) return run;
  for (uint64_t seed = 1; seed <= kSeedsTried; ++seed) {
    Play play;
    play.Start(mode, seed);
    run.taps.clear();
    while (play.frame < kWarmUpFrames + kRunFrames && play.runner->Deaths() == 0) {
      const bool tap = play.BotTaps();
      run.taps.push_back(tap);
      play.Step(tap);
    }
    if (play.runner->Deaths() == 0) {
      run.seed = seed;
      run.endHash = StateHash(play.runner->engine());
      return run;
    }
  }
  std::fprintf(stderr, "benchmark: the bot died in mode %d on each of seeds 1 to %d\n", mode, kSeedsTried);
  std::exit(1);
}

// Begins the run again outside the timing and plays its warm-up, the bot watching throughout (it learns
// how things move from the frames it sees).
void Restart(Play& play, int mode, const SteadyRun& run, bool botWatches) {
  play.Start(mode, run.seed);
  while (play.frame < kWarmUpFrames) {
    if (botWatches) play.BotTaps();
    play.Step(run.taps[static_cast<std::size_t>(play.frame)]);
  }
}

void BM_Game(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const SteadyRun& run = SteadyRunOf(mode);
  Play play;
  Restart(play, mode, run, false);
  std::uint64_t allocations = 0, runs = 1;
  for (auto _ : state) {
    if (play.frame == kWarmUpFrames + kRunFrames) {
      state.PauseTiming();
      if (StateHash(play.runner->engine()) != run.endHash) {
        state.SkipWithError("the replayed run went another way than the recorded one");
        break;
      }
      Restart(play, mode, run, false);
      ++runs;
      state.ResumeTiming();
    }
    const std::uint64_t before = Bench::HeapAllocations();
    play.Step(run.taps[static_cast<std::size_t>(play.frame)]);
    allocations += Bench::HeapAllocations() - before;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["runs"] = static_cast<double>(runs);
  state.counters["seed"] = static_cast<double>(run.seed);
  Bench::ReportAllocations(state, allocations, "allocs_per_frame", "steady frames");
}

void BM_Bot(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const SteadyRun& run = SteadyRunOf(mode);
  Play play;
  Restart(play, mode, run, true);
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    if (play.frame == kWarmUpFrames + kRunFrames) Restart(play, mode, run, true);
    const std::uint64_t before = Bench::HeapAllocations();
    const auto t0 = std::chrono::steady_clock::now();
    const bool tap = play.BotTaps();
    const auto t1 = std::chrono::steady_clock::now();
    allocations += Bench::HeapAllocations() - before;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    play.Step(tap);
  }
  state.SetItemsProcessed(state.iterations());
  Bench::ReportAllocations(state, allocations, "allocs_per_frame", "the bot's decisions");
}

void BM_BotPlay(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const SteadyRun& run = SteadyRunOf(mode);
  Play play;
  Restart(play, mode, run, true);
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    if (play.frame == kWarmUpFrames + kRunFrames) {
      state.PauseTiming();
      Restart(play, mode, run, true);
      state.ResumeTiming();
    }
    const std::uint64_t before = Bench::HeapAllocations();
    play.Step(play.BotTaps());
    allocations += Bench::HeapAllocations() - before;
  }
  state.SetItemsProcessed(state.iterations());
  Bench::ReportAllocations(state, allocations, "allocs_per_frame", "steady frames");
}

BENCHMARK(BM_Game)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bot)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BotPlay)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Pellmora

int main(int argc, char** argv) { return Pellmora::Bench::RunBenchmarks(argc, argv); }

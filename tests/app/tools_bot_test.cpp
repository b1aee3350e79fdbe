// The bot plays well enough to exercise the whole game: over 20 seeded runs per mode it picks up
// power-ups, breaks sheets and kills bosses at a rate per minute of play, and its runs last longer than a
// floor measured for each mode. It keeps its plan while the world moves as foreseen. Once play is under
// way a frame with the bot deciding allocates nothing.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/run/runner.h"
#include "app/tools/bot.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/pickups/power_up_controller.h"
#include "gameplay/player/player_controller.h"
#include "tests/app/game_scene_support.h"
#include "tests/platform/engine/heap_counter.h"

namespace Pellmora::Testing {
namespace {

// A run ends at the cube's death, or at the cap: 3 minutes of play.
constexpr int kCapFrames = 5400;
constexpr int kRuns = 20;

struct Tally {
  int runs = 0, deaths = 0;
  int64_t frames = 0;
  int powerUps = 0, sheetsBroken = 0, wavesCleared = 0, bossesKilled = 0, columns = 0, stranded = 0;
  int64_t plans = 0;
  void OnPickup(const PowerUpController&) { ++powerUps; }
  double Minutes() const { return static_cast<double>(frames) / 30.0 / 60.0; }
  double PerMinute(int count) const { return count / Minutes(); }
};

struct RunResult {
  int frames = 0;
  bool died = false;
};

RunResult PlayOne(const SceneFile& scene, int mode, uint64_t seed, Tally& tally) {
  Runner runner(scene);
  const Connection pickups = RunState::Of(runner.engine()).PowerUpPickedUp.Connect<&Tally::OnPickup>(&tally);
  runner.Build(seed);
  runner.PressButton(ModeButton(mode));
  Bot bot;
  RunResult r;
  bool stranded = false;
  while (r.frames < kCapFrames) {
    runner.engine().input.Clear();
    if (bot.Decide(runner.engine(), runner.FrameTime())) runner.engine().input.Tap();
    runner.Step();
    ++r.frames;
    const GameManager* gm = GameManager::In(runner.engine());
    const PlayerController* cube = gm ? gm->playerController : nullptr;
    if (cube && cube->IsDie()) {
      r.died = true;
      break;
    }
    // In modes 1 and 2 a dash that met nothing used up the cube's one stop point, and it still lives.
    if (mode != 0 && cube && !cube->IsDie() && cube->MileStoneList.empty()) stranded = true;
  }
  const GameManager* gm = GameManager::In(runner.engine());
  tally.sheetsBroken += gm->sheetsBroken;
  tally.wavesCleared += gm->wavesPlaced - (gm->SheetCount > 0 ? 1 : 0);
  tally.bossesKilled += gm->bossesKilled;
  tally.columns += gm->columnsPlaced;
  tally.stranded += stranded;
  tally.plans += bot.PlansMade();
  return r;
}

Tally PlayMany(int mode) {
  Tally tally;
  const SceneFile* scene = GameSceneFile();
  if (!scene) return tally;
  for (int i = 0; i < kRuns; ++i) {
    RunResult r = PlayOne(*scene, mode, 1000 + static_cast<uint64_t>(i), tally);
    ++tally.runs;
    tally.frames += r.frames;
    tally.deaths += r.died;
  }
  std::printf(
      "mode %d: mean run %.0f frames, %d deaths, %d power-ups, %d sheets broken (%.1f a minute), %d waves cleared, "
      "%d bosses killed (%.2f a minute), %d columns (%.1f a minute), %d runs stranded, a plan made in %.1f%% of "
      "frames\n",
      mode, static_cast<double>(tally.frames) / tally.runs, tally.deaths, tally.powerUps, tally.sheetsBroken,
      tally.PerMinute(tally.sheetsBroken), tally.wavesCleared, tally.bossesKilled, tally.PerMinute(tally.bossesKilled),
      tally.columns, tally.PerMinute(tally.columns), tally.stranded,
      100.0 * static_cast<double>(tally.plans) / static_cast<double>(tally.frames));
  return tally;
}

// The floors sit well under what the bot was measured to do with the game's scene (20 runs of at most
// 5,400 frames each, seeds 1000 to 1019; the numbers the test prints, see docs/bot.md):
//   mode 0: mean run 4,232 frames, 8 deaths, 218 power-ups, 70.8 columns a minute, a plan in 4% of frames
//   mode 1: mean run 4,959 frames, 3 deaths, 38.0 sheets broken a minute, 1,042 waves, none stranded,
//           a plan in 18% of frames
//   mode 2: mean run 5,400 frames, no deaths, 3.38 bosses killed a minute, 95 power-ups, none stranded
// A plan is made afresh in only a small share of the frames: the world mostly moves as foreseen.
TEST(Bot, PlaysTheCourseLongAndPicksUpPowerUps) {
  Tally t = PlayMany(0);
  EXPECT_GT(t.frames / t.runs, 3000);
  EXPECT_GT(t.powerUps, 100);
  EXPECT_GT(t.PerMinute(t.columns), 50);
  EXPECT_LT(t.plans, t.frames / 4);
}

TEST(Bot, BreaksSheetsSteadily) {
  Tally t = PlayMany(1);
  EXPECT_GT(t.frames / t.runs, 3500);
  EXPECT_GT(t.PerMinute(t.sheetsBroken), 20);
  EXPECT_GT(t.wavesCleared, 500);
  EXPECT_GT(t.powerUps, 50);
  // A dash that meets no sheet dies on the wall: it never leaves a living cube without a stop point.
  EXPECT_EQ(t.stranded, 0);
  EXPECT_LT(t.plans, t.frames / 2);
}

TEST(Bot, KillsBosses) {
  Tally t = PlayMany(2);
  EXPECT_GT(t.PerMinute(t.bossesKilled), 2.5);
  EXPECT_GT(t.powerUps, 50);
  EXPECT_GT(t.frames / t.runs, 4000);
  EXPECT_EQ(t.stranded, 0);
}

// In Boss a cube that never dashes still scores when the boss creeps into it; ten minutes of that earn at
// most a quarter of the coins and points of ten minutes of the bot's play (seeds 1-8, as docs/balance.md
// measures them).
TEST(Bot, WaitingInBossEarnsAQuarterOfWhatDashingDoes) {
  const SceneFile* scene = GameSceneFile();
  ASSERT_TRUE(scene);
  int64_t coins[2] = {}, points[2] = {};
  for (int bot = 0; bot < 2; ++bot)
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      Runner runner(*scene);
      runner.Build(seed);
      runner.PressButton(ModeButton(2));
      Bot player;
      for (int f = 0; f < 18000; ++f) {
        runner.engine().input.Clear();
        if (bot && player.Decide(runner.engine(), runner.FrameTime())) runner.engine().input.Tap();
        runner.Step();
      }
      const RunSummary s = runner.Summary();
      coins[bot] += s.coins;
      points[bot] += s.best;  // the run's score, kept as the best when the cube died
    }
  EXPECT_GT(points[0], 0) << "a boss that reaches the waiting cube is still hit";
  EXPECT_LE(4 * coins[0], coins[1]) << "coins: waiting " << coins[0] << ", the bot " << coins[1];
  EXPECT_LE(4 * points[0], points[1]) << "points: waiting " << points[0] << ", the bot " << points[1];
}

TEST(Bot, DecidesWithoutAllocatingOncePlayIsUnderWay) {
  const SceneFile* scene = GameSceneFile();
  ASSERT_TRUE(scene);
  for (int mode = 0; mode < 3; ++mode) {
    Runner runner(*scene);
    runner.Build(4);
    runner.PressButton(ModeButton(mode));
    Bot bot;
    auto frame = [&] {
      runner.engine().input.Clear();
      if (bot.Decide(runner.engine(), runner.FrameTime())) runner.engine().input.Tap();
      runner.Step();
    };
    for (int i = 0; i < 300; ++i) frame();
    std::uint64_t before = HeapAllocations();
    for (int i = 0; i < 600; ++i) frame();
    EXPECT_EQ(HeapAllocations() - before, 0u) << "mode " << mode;
  }
}

}  // namespace
}  // namespace Pellmora::Testing

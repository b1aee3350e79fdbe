// The bot plays well enough to exercise the whole game: over 20 seeded runs per mode it picks up
// power-ups, clears sheet waves and kills bosses, and its runs last longer than a floor measured for
// each mode. Once play is under way a frame with the bot deciding allocates nothing.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/runner.h"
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
  int powerUps = 0, sheetsBroken = 0, wavesCleared = 0, bossesKilled = 0, stranded = 0;
  void OnPickup(const PowerUpController&) { ++powerUps; }
};

struct RunResult {
  int frames = 0;
  bool died = false;
};

RunResult PlayOne(const SceneFile& scene, int mode, uint64_t seed, Tally& tally) {
  FreshProgram();
  Runner runner(scene);
  runner.Build(seed);
  runner.PressButton(ModeButton(mode));
  Bot bot;
  RunResult r;
  bool stranded = false;
  while (r.frames < kCapFrames) {
    runner.engine().input.Clear();
    if (bot.Decide(runner.engine(), runner.FrameTime())) runner.engine().input.PressMouse(0);
    runner.Step(false);
    ++r.frames;
    const GameManager* gm = GameManager::Instance();
    const PlayerController* cube = gm ? gm->playerController : nullptr;
    if (cube && cube->IsDie()) {
      r.died = true;
      break;
    }
    // In modes 1 and 2 a dash that met nothing used up the cube's one stop point.
    if (mode != 0 && cube && cube->MileStoneList.empty()) stranded = true;
  }
  const GameManager* gm = GameManager::Instance();
  tally.sheetsBroken += gm->sheetsBroken;
  tally.wavesCleared += gm->wavesPlaced - (gm->SheetCount > 0 ? 1 : 0);
  tally.bossesKilled += gm->bossesKilled;
  tally.stranded += stranded;
  return r;
}

Tally PlayMany(int mode) {
  Tally tally;
  const SceneFile* scene = GameSceneFile();
  if (!scene) return tally;
  PowerUpController::PickedUp.Subscribe<&Tally::OnPickup>(&tally);
  for (int i = 0; i < kRuns; ++i) {
    RunResult r = PlayOne(*scene, mode, 1000 + static_cast<uint64_t>(i), tally);
    ++tally.runs;
    tally.frames += r.frames;
    tally.deaths += r.died;
  }
  PowerUpController::PickedUp.Unsubscribe<&Tally::OnPickup>(&tally);
  std::printf(
      "mode %d: mean run %.0f frames, %d deaths, %d power-ups, %d sheets broken, %d waves cleared, %d bosses killed, "
      "%d runs stranded\n",
      mode, static_cast<double>(tally.frames) / tally.runs, tally.deaths, tally.powerUps, tally.sheetsBroken,
      tally.wavesCleared, tally.bossesKilled, tally.stranded);
  return tally;
}

// The floors sit well under what the bot was measured to do with the game's scene (20 runs of at most
// 5,400 frames each; the numbers the test prints):
//   mode 0: mean run 4,551 frames, 5 deaths, 222 power-ups picked up
//   mode 1: mean run 4,944 frames, 2 deaths, 126 sheets broken, 55 waves cleared, 10 power-ups
//   mode 2: mean run 5,400 frames, no deaths, 246 bosses killed, 116 power-ups
TEST(Bot, PlaysTheCourseLongAndPicksUpPowerUps) {
  Tally t = PlayMany(0);
  EXPECT_GT(t.frames / t.runs, 3000);
  EXPECT_GT(t.powerUps, 100);
}

TEST(Bot, ClearsSheetWaves) {
  Tally t = PlayMany(1);
  EXPECT_GT(t.frames / t.runs, 3500);
  EXPECT_GT(t.sheetsBroken, 60);
  EXPECT_GT(t.wavesCleared, 25);
  EXPECT_GT(t.powerUps, 0);
}

TEST(Bot, KillsBosses) {
  Tally t = PlayMany(2);
  EXPECT_GT(t.bossesKilled, 120);
  EXPECT_GT(t.powerUps, 50);
  EXPECT_GT(t.frames / t.runs, 4000);
}

TEST(Bot, DecidesWithoutAllocatingOncePlayIsUnderWay) {
  const SceneFile* scene = GameSceneFile();
  ASSERT_TRUE(scene);
  for (int mode = 0; mode < 3; ++mode) {
    FreshProgram();
    Runner runner(*scene);
    runner.Build(4);
    runner.PressButton(ModeButton(mode));
    Bot bot;
    auto frame = [&] {
      runner.engine().input.Clear();
      if (bot.Decide(runner.engine(), runner.FrameTime())) runner.engine().input.PressMouse(0);
      runner.Step(false);
    };
    for (int i = 0; i < 300; ++i) frame();
    std::uint64_t before = HeapAllocations();
    for (int i = 0; i < 600; ++i) frame();
    EXPECT_EQ(HeapAllocations() - before, 0u) << "mode " << mode;
  }
}

}  // namespace
}  // namespace Pellmora::Testing

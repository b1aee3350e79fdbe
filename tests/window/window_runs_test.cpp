// Which course a run plays: a new one each time, a given seed, the daily course, a timed run.
#include "tests/window/window_test_support.h"

namespace Pellmora {
namespace {

// Each run the player starts plays a course of its own: after going home, and at the next launch.
// --seed plays one course every time. A recording keeps the seed its run had.
TEST_F(WindowAppTest, EachRunPlaysANewCourseUnlessASeedIsGiven) {
  pinSeed = false;
  auto relaunch = [&](std::vector<std::string> flags) {
    app.reset();
    Open(flags);
  };
  auto play = [&](bool home) {
    if (home) {
      ReachGameOver();
      Press("HomeBtn");
    }
    Press("Mode1Btn");
    Frames(60);  // a few columns placed
    return std::pair{app->Front().Session().RunSeed(), StateHash(app->Front().Session().GetRunner().engine())};
  };
  for (const std::vector<std::string>& flags : {std::vector<std::string>{}, std::vector<std::string>{"--seed", "7"}}) {
    const bool seeded = !flags.empty();
    SCOPED_TRACE(seeded ? "--seed 7" : "no seed");
    relaunch(flags);
    const auto first = play(false), again = play(true);
    relaunch(flags);
    const auto nextLaunch = play(false);
    if (seeded) {
      EXPECT_EQ(first.first, 7u);
      EXPECT_EQ(again, first);
      EXPECT_EQ(nextLaunch, first);
    } else {
      EXPECT_NE(again.first, first.first);
      EXPECT_NE(nextLaunch.first, first.first);
      EXPECT_NE(again.second, first.second) << "another course";
      EXPECT_NE(nextLaunch.second, first.second) << "another course";
    }
  }

  const fs::path file = dataDir / "fresh.replay";
  relaunch({"--record", file.string()});
  const auto run = play(false);
  ASSERT_EQ(app->Finish(), 0);
  app.reset();
  ReadError error;
  auto reader = ReplayReader::Parse(ReadFile(file), error);
  ASSERT_TRUE(reader) << error.Message();
  EXPECT_EQ(reader->Header().seed, run.first);
  const std::string headless = "'" + std::string(PELLMORA_BINARY) + "' --headless --replay '" + file.string() + "' >/dev/null";
  EXPECT_EQ(ExitStatus(headless), 0) << headless;
}

// DAILY plays the day's course: the seed of the date (UTC), the same for every attempt, with the day's
// best kept in the save and the date shown. A daily run recorded here replays headless.
TEST_F(WindowAppTest, TheDailyCourseIsTheDaysSeedForEveryAttempt) {
  pinSeed = false;
  const int64_t day = *ParseDate("2027-01-02");
  WallClock::Override clock(day * kSecondsPerDay + 8 * 3600);
  const fs::path file = dataDir / "daily.replay";
  Open({"--record", file.string()});
  Press("DailyBtn");
  ASSERT_TRUE(app->Front().Screens().FindButton("DailyBtn"));
  EXPECT_EQ(std::string(app->Front().Screens().FindButton("DailyBtn")->label), "DAILY ON");
  Press("Mode3Btn");
  EXPECT_EQ(app->Front().Session().RunSeed(), 16555417674163481857u) << "FNV-1a 64 of \"2027-01-02\"";
  Frames(3);
  const uint64_t startHash = StateHash(app->Front().Session().GetRunner().engine());
  for (int i = 0; i < 900 && Showing() != MenuLayer::Screen::GameOver; ++i) {
    if (i % 13 == 6) ClickAt({640, 500});
    app->Tick(Frame());
  }
  if (Showing() != MenuLayer::Screen::GameOver) ReachGameOver();
  const int64_t score = Player().score.Current();
  EXPECT_GT(score, 0) << "the taps hit the boss";
  const LoadResult saved = SaveStore(dataDir).Load();
  EXPECT_EQ(saved.data.dailyDay, day);
  EXPECT_EQ(saved.data.dailyBest, (std::array<int64_t, 3>{0, 0, score}));

  Press("RestartBtn");
  EXPECT_EQ(app->Front().Session().RunSeed(), DailySeed(day));
  Frames(3);
  EXPECT_EQ(StateHash(app->Front().Session().GetRunner().engine()), startHash) << "the next attempt plays the same course from its start";
  ReachGameOver();  // a score of 0 leaves the day's best as it was
  EXPECT_EQ(SaveStore(dataDir).Load().data.dailyBest[2], score);
  ASSERT_EQ(app->Finish(), 0);
  app.reset();

  ReadError error;
  auto reader = ReplayReader::Parse(ReadFile(file), error);
  ASSERT_TRUE(reader) << error.Message();
  EXPECT_EQ(reader->Header().seed, DailySeed(day)) << "the recording holds the first attempt";
  EXPECT_EQ(reader->Header().mode, 2);
  const std::string headless = "'" + std::string(PELLMORA_BINARY) + "' --headless --replay '" + file.string() + "' >/dev/null";
  EXPECT_EQ(ExitStatus(headless), 0) << headless;
}

// A timed run steps exactly its frames and taps on its own frames, however real time falls into ticks:
// one step a tick, or stalls of several steps (a busy machine), give the same run.
TEST_F(WindowAppTest, ATimedRunIsTheSameRunWhenTicksStall) {
  const std::vector<std::string> timed = {"--mode", "0", "--frames", "61", "--tap-every", "7", "--seed", "5"};
  uint64_t hashes[2] = {};
  for (int stalled = 0; stalled < 2; ++stalled) {
    Open(timed);
    app->StartTimedRun();
    for (int tick = 0; tick < 200 && app->Front().Session().GetRunner().FramesStepped() < 61; ++tick)
      app->Tick(stalled && tick % 2 ? 4 * Frame() : Frame());
    for (int more = 0; more < 3; ++more) app->Tick(4 * Frame());
    EXPECT_EQ(app->Front().Session().GetRunner().FramesStepped(), 61) << (stalled ? "stalled" : "steady");
    hashes[stalled] = StateHash(app->Front().Session().GetRunner().engine());
    app.reset();
  }
  EXPECT_EQ(hashes[0], hashes[1]) << "the taps fell on other frames";
}

}  // namespace
}  // namespace Pellmora

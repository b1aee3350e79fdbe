// The headless runner: the command line refuses bad input with exit status 2, a run replays alike from
// its seed and taps, --restart plays on through reloads, and steady play allocates nothing.
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/run/menu_layer.h"
#include "app/main/command_line.h"
#include "app/run/runner.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/player/player_controller.h"
#include "tests/app/game_scene_support.h"
#include "tests/platform/engine/heap_counter.h"
#include "tests/support/temp_folder.h"

namespace Pellmora::Testing {
namespace {

struct Exit {
  int status = -1;
  std::string out, err;
};

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Exit RunBinary(const std::string& args) {
  auto out = ProcessTempFolder() / "run.out", err = ProcessTempFolder() / "run.err";
  // The line goes through the shell, which splits args at the spaces, so a case must hold no
  // character that the shell treats specially. Both output files are overwritten by the next call
  // and are therefore read before returning.
  std::string cmd = std::string(PELLMORA_BINARY) + " " + args + " >" + out.string() + " 2>" + err.string();
  int raw = std::system(cmd.c_str());
  Exit e;
  // std::system returns a wait status, from which the exit status has to be unpacked. A program
  // killed by a signal gives -1 or, if the shell reports it, a number above 128; neither passes
  // for the 0 or 2 that the tests expect.
  e.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  e.out = ReadAll(out);
  e.err = ReadAll(err);
  return e;
}

TEST(RunnerCommand, BadArgumentsExitWithStatus2AndSayWhatIsWrong) {
  // The text in says is searched for in the error output, so a row may give only the start of a
  // message. 2027 is no leap year, which makes 2027-02-29 a date that does not exist, and 2027-1-2
  // is refused for its missing zeros.
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"--headless --speed 3", "unknown flag \"--speed\""},
      {"--headless --frames", "--frames needs a value"},
      {"--headless --frames ten", "--frames needs a whole number >= 0, not \"ten\""},
      {"--headless --frames -5", "--frames needs a whole number >= 0, not \"-5\""},
      {"--headless --mode 1.5", "--mode needs an integer, not \"1.5\""},
      {"--headless --mode two", "--mode needs an integer"},
      {"--headless --mode 3", "--mode must be 0, 1 or 2"},
      {"--headless --seed -1", "--seed needs a whole number >= 0"},
      {"--headless --dt 0", "--dt needs a number of seconds > 0"},
      {"--headless --dt -0.1", "--dt needs a number of seconds > 0"},
      {"--headless --dt nan", "--dt needs a number of seconds > 0"},
      {"--headless --tap-at 3,x", "--tap-at needs frame numbers >= 1"},
      {"--headless --tap-at 0", "--tap-at needs frame numbers >= 1"},
      {"--headless --tap-every 0", "--tap-every needs a whole number >= 1"},
      {"--headless --mode 1 --mode 2", "--mode is given twice"},
      {"--trace t.jsonl --frames 3", "--trace works only with --headless: the window writes no event trace"},
      {"--soak --frames 3", "--soak works only with --headless: the window runs no soak"},
      {"--headless --daily 2027-02-29", "--daily needs a date YYYY-MM-DD (from 1970) or today, not \"2027-02-29\""},
      {"--headless --daily 2027-1-2", "--daily needs a date YYYY-MM-DD"},
      {"--headless --daily yesterday", "--daily needs a date YYYY-MM-DD"},
      {"--headless --daily 1969-12-31", "--daily needs a date YYYY-MM-DD"},
      {"--headless --daily", "--daily needs a value"},
      {"--headless --daily 2027-01-02 --seed 4", "--daily and --seed cannot go together: the date gives the seed"},
      {"--headless --scene /nonexistent/x.scene.json", "/nonexistent/x.scene.json: cannot open the scene file (No such file or directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Exit e = RunBinary(c.args);
    EXPECT_EQ(e.status, 2);
    EXPECT_NE(e.err.find(c.says), std::string::npos) << e.err;
    EXPECT_TRUE(e.out.empty()) << e.out;
  }
}

TEST(RunnerCommand, AFaultySceneFileExitsWith2AndOneLineOfTheLoadersMessage) {
  // Each row replaces one piece of text in the default scene file and lists parts that the
  // loader's message must contain. The long name is 1 << 20 letters, the 1048576 bytes of its
  // message; the brackets go 100000 deep against a limit of 64.
  struct Case {
    const char* fault;
    std::string find, replace;
    std::vector<std::string> says;
  } cases[] = {
      {"a range", "\"speedVer\": 2.2", "\"speedVer\": -1",
       {": objects[", "].behaviours.PlayerController.speedVer: must be positive, is -1"}},
      // Each of these once crashed the run or flooded the terminal. (Built by insert and append: g++ 12 at
      // -O3 warns falsely (-Wrestrict) on "literal" + std::string.)
      {"nesting", "\"speedVer\": 2.2", std::string(100000, '[').insert(0, "\"speedVer\": ").append(100000, ']'),
       {": arrays and objects nested deeper than 64 levels, at line "}},
      {"a name of a megabyte", "\"PlayerController\": {", std::string(1 << 20, 'a').insert(0, 1, '"').append("\": {"),
       {"].behaviours.\"aaaa", "\u2026\" (1048576 bytes): unknown behaviour (known: "}},
      {"an int past 64 bits", "\"MultiCoin\": 2", "\"MultiCoin\": 99999999999999999999999999",
       {"MultiCoinPowerController.MultiCoin: too large for an int (at most 2147483647), is 1e+26"}},
      // The front end would have nothing to draw them with.
      {"a look's shape", "\"shape\": \"gear\"", "\"shape\": \"cog\"",
       {"looks.gear.shape: unknown look shape \"cog\" (known: rect, "}},
      {"a look's detail", "\"detail\": \"teeth:9\"", "\"detail\": \"teeth:nine\"",
       {"looks.gear.detail: teeth in the detail needs a whole number from 0 to 100, not \"nine\""}},
      {"the cube's animator state", "\"state\": \"Character1\"", "\"state\": \"Character9\"",
       {"].animator.state: unknown animator state \"Character9\" (known: Character1 to Character8)"}},
  };
  const std::string original = ReadAll(kDefaultScenePath);
  const TempFolder folder("faulty-scene");
  auto file = folder / "faulty.scene.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    std::string text = original;
    std::size_t at = text.find(c.find);
    // If the scene file no longer holds the text, nothing would be broken and the case would prove
    // nothing, so the row must then follow the file. Only the first place where the text stands is
    // replaced.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.find.size(), c.replace);
    { std::ofstream(file) << text; }
    // The stream above is a temporary that ends with its statement, so the text is written out and
    // the file closed before the program opens it.
    Exit e = RunBinary("--headless --frames 10 --scene " + file.string());
    EXPECT_EQ(e.status, 2);
    EXPECT_EQ(e.err.rfind("pellmora: " + file.string() + ": ", 0), 0u) << e.err.substr(0, 300);
    for (const std::string& part : c.says) EXPECT_NE(e.err.find(part), std::string::npos) << e.err.substr(0, 300);
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err.substr(0, 300);
    // Makes sure that the message shortens what it quotes: the long name alone would be a
    // megabyte.
    EXPECT_LT(e.err.size(), 1000u);  // the list of known behaviours alone is 500 bytes
  }
}

// The daily course of a date is the run of its seed, FNV-1a 64 of the date's text: the same for the
// window, the page and any build that replays it.
TEST(RunnerCommand, ADailyRunPlaysTheSeedOfItsDate) {
  const std::string run = "--headless --mode 2 --frames 900 --bot ";
  Exit daily = RunBinary(run + "--daily 2027-01-02");
  Exit seeded = RunBinary(run + "--seed 16555417674163481857");
  Exit other = RunBinary(run + "--daily 2027-01-03");
  ASSERT_EQ(daily.status, 0) << daily.err;
  // The whole output is compared, so the date and the number must lead to the same state, score
  // and counts after 900 frames.
  EXPECT_EQ(daily.out, seeded.out);
  EXPECT_NE(daily.out, other.out) << "the next day plays another course";
}

TEST(RunnerCommand, AGoodRunPrintsOneSummaryLine) {
  Exit e = RunBinary("--headless --mode 0 --seed 4 --frames 45 --tap-at 20,40");
  EXPECT_EQ(e.status, 0) << e.err;
  EXPECT_EQ(e.out.rfind("frames=45 state=Playing score=", 0), 0u) << e.out;
  for (const char* key : {" best=", " coins=", " deaths=", " columns=", " waves=", " bosses="})
    EXPECT_NE(e.out.find(key), std::string::npos) << key;
  EXPECT_EQ(std::count(e.out.begin(), e.out.end(), '\n'), 1);
}

TEST(RunnerOptions, ParsesEveryFlag) {
  // The seed is 2 to the power 64 less 1, the largest that fits, so a parser that went through a
  // signed type would fail. The tap frames are given out of order and must come back sorted.
  const char* argv[] = {"pellmora", "--headless", "--mode",     "2",   "--seed",      "18446744073709551615",
                        "--frames", "600",        "--dt",       "0.02", "--tap-at",   "30,5,12",
                        "--tap-every", "9",       "--restart",  "--scene", "x.json"};
  OptionsParse p = ParseOptions(static_cast<int>(std::size(argv)), argv);
  ASSERT_EQ(p.error, "");
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(p.options.mode, 2);
  EXPECT_EQ(p.options.seed, 18446744073709551615ull);
  EXPECT_EQ(p.options.frames, 600);
  EXPECT_FLOAT_EQ(*p.options.dt, 0.02f);
  EXPECT_EQ(p.options.tapAt, (std::vector<int64_t>{5, 12, 30}));
  EXPECT_EQ(p.options.tapEvery, 9);
  EXPECT_TRUE(p.options.restart);
  EXPECT_EQ(p.options.scenePath, "x.json");

  // With no flags, dt stays unset rather than zero, so a missing flag can be told from a value.
  const char* bare[] = {"pellmora"};
  OptionsParse d = ParseOptions(1, bare);
  EXPECT_EQ(d.error, "");
  EXPECT_FALSE(d.options.headless);
  EXPECT_FALSE(d.options.dt);
  EXPECT_EQ(d.options.scenePath, kDefaultScenePath);
}

TEST(RunnerTaps, ListedFramesAndEveryNth) {
  // Frame 3 is listed twice and counts once; 5 and 10 come from the interval of 5, and 3 and 7
  // from the list.
  TapSchedule taps({3, 3, 7}, 5);
  std::vector<int64_t> tapped;
  for (int64_t f = 1; f <= 12; ++f)
    if (taps.TapsIn(f)) tapped.push_back(f);
  EXPECT_EQ(tapped, (std::vector<int64_t>{3, 5, 7, 10}));
}

class RunnerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = GameSceneFile();
    ASSERT_NE(scene, nullptr);
  }
  // A run as the headless command plays it.
  RunSummary Play(int mode, uint64_t seed, int frames, int tapEvery, bool restart) {
    // The order matters: the button needs the scene that Build makes. Frames count from 1, as the
    // tap flags do. The runner ends with this call, so what a test needs later is copied into the
    // fixture.
    Runner r(*scene);
    r.RestartOnGameOver(restart);
    r.Build(seed);
    r.PressButton(ModeButton(mode));
    TapSchedule taps({}, tapEvery);
    for (int f = 1; f <= frames; ++f) r.Step(taps.TapsIn(f));
    lastGeneratorState = r.engine().random.State();
    lastGameCount = RunState::Of(std::as_const(r.engine())).gameCount;
    return r.Summary();
  }
  const SceneFile* scene = nullptr;
  uint64_t lastGeneratorState = 0;
  int lastGameCount = 0;
};

TEST_F(RunnerRun, OneSeedAndOneTapSequenceReplayAlike) {
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    RunSummary a = Play(mode, 99, 1500, 13, true);
    uint64_t stateA = lastGeneratorState;
    RunSummary b = Play(mode, 99, 1500, 13, true);
    EXPECT_EQ(a.Line(), b.Line());
    // The generator's state is compared as well as the summary, because two runs can reach the
    // same score with a different number of random draws.
    EXPECT_EQ(stateA, lastGeneratorState);
  }
}

// A runner plays with services of its own, or with the set it is given (the window's player plays with
// the player's, which the saved progress fills); the gameplay reaches them through the runner's engine.
TEST_F(RunnerRun, ARunnerPlaysWithServicesOfItsOwnOrTheOnesItIsGiven) {
  auto play = [&](Runner& r) {
    r.RestartOnGameOver(true);
    r.Build(41);
    r.PressButton(ModeButton(0));
    TapSchedule taps({}, 9);
    for (int f = 1; f <= 900; ++f) r.Step(taps.TapsIn(f));
    EXPECT_EQ(&Services::Of(r.engine()), &r.GetServices()) << "the gameplay reaches the runner's services";
    // The summary's coins are those of this session, not the total. That is why the second run
    // starts the wallet at 100 and expects 100 plus the same coins.
    EXPECT_EQ(r.GetServices().wallet.AddedThisSession(), r.Summary().coins);
    return r.Summary();
  };
  RunSummary own;
  {
    Runner r(*scene);
    own = play(r);
  }
  // With zero coins or score the comparisons below would hold even if nothing were passed on.
  ASSERT_GT(own.best, 0) << own.Line();
  ASSERT_GT(own.coins, 0) << own.Line();

  // Declared outside the block, so the services outlive the runner that uses them and can be read
  // after it is gone.
  Services given;
  given.wallet.SetTotal(100);  // coins from an earlier session
  {
    Runner r(*scene, given);
    EXPECT_EQ(play(r).Line(), own.Line()) << "the same run, whoever holds the services";
  }
  EXPECT_EQ(given.wallet.Total(), 100 + own.coins);
  EXPECT_EQ(given.score.Best(), own.best);
}

TEST_F(RunnerRun, TheFrameTimeComesFromTheTargetFrameRateUnlessGiven) {
  Runner r(*scene);
  r.Build(1);
  EXPECT_FLOAT_EQ(r.FrameTime(), 1.0f / static_cast<float>(GameManager::In(r.engine())->targetFrameRate));
  Runner given(*scene);
  // Set before Build and still in force after it: the scene's target frame rate does not replace a
  // given frame time.
  given.SetFrameTime(0.01f);
  given.Build(1);
  EXPECT_FLOAT_EQ(given.FrameTime(), 0.01f);
}

TEST_F(RunnerRun, WithRestartTheRunPlaysOnAndTheCountsAddUpOverReloads) {
  Runner r(*scene);
  r.RestartOnGameOver(true);
  r.Build(7);
  r.PressButton("Mode1Btn");
  // One second: the first column is placed at once, and the cube (1.5 units a second) is still short of it.
  for (int i = 0; i < 30; ++i) r.Step();
  // The count belongs to the scene's own game manager, which a reload builds anew, so it has to be
  // noted now; the summary adds both scenes' counts.
  int64_t firstScene = GameManager::In(r.engine())->columnsPlaced;
  ASSERT_GT(firstScene, 0);
  int loads = r.engine().SceneLoads();
  r.Menu()->EndAction();
  int frames = 0;
  while (r.engine().SceneLoads() == loads && frames++ < 100) r.Step();
  ASSERT_EQ(r.engine().SceneLoads(), loads + 1) << "restarted once the game-over screen showed";
  // Here frames equals the number of steps, since the loop's first condition fails before the
  // count is raised again. At 30 frames a second 1.0 s and 0.2 s make 30 + 6 = 36.
  EXPECT_GE(frames, 36) << "1.0 s to the screen, 0.2 s to the reload";
  for (int i = 0; i < 30; ++i) r.Step();
  EXPECT_EQ(RunState::Of(r.engine()).gameMode, GameMode::Course);
  EXPECT_EQ(GameManager::In(r.engine())->GetGameState(), GameState::Playing);
  RunSummary s = r.Summary();
  EXPECT_EQ(s.counts[0], firstScene + GameManager::In(r.engine())->columnsPlaced) << s.Line();
  EXPECT_EQ(std::string(kRunCounters[0].name), "columns");
}

TEST_F(RunnerRun, DeathsAreCountedAndEachIsFollowedByARestart) {
  RunSummary s = Play(0, 5, 3000, 0, true);
  EXPECT_GE(s.deaths, 2) << s.Line();
  // The run state outlives the reloads, so its count of ended runs must match the runner's count
  // of deaths.
  EXPECT_EQ(lastGameCount, s.deaths);
}

TEST_F(RunnerRun, SteadyPlayAllocatesNothingPerFrame) {
  // Every frame of play counts, the runner's own work included, once a run is a second old; the frames
  // of a death or a reload (the scene is built anew) do not.
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    Runner r(*scene);
    r.RestartOnGameOver(true);
    // If the counter were not hooked in, every reading would be 0 and the test would pass without
    // measuring.
    std::uint64_t atBuild = HeapAllocations();
    r.Build(3);
    ASSERT_GT(HeapAllocations(), atBuild) << "the counter sees the scene being built";
    r.PressButton(ModeButton(mode));
    TapSchedule taps({}, 11);
    int playingFor = 0, measured = 0;
    std::uint64_t allocations = 0;
    // A miss in modes 1 and 2 dies on the wall, and the frames around each death are not counted.
    for (int frame = 1; frame <= 9000; ++frame) {
      bool playing = GameManager::In(r.engine())->GetGameState() == GameState::Playing;
      // Counts the playing frames in a row and falls back to 0 at a game over, so each run has its
      // own first second, 30 frames, left out.
      playingFor = playing ? playingFor + 1 : 0;
      int loads = r.engine().SceneLoads();
      int64_t deaths = r.Deaths();
      // Read last before the step, and the difference is taken right after it, so that the test's
      // own queries and messages are not counted.
      std::uint64_t before = HeapAllocations();
      r.Step(taps.TapsIn(frame));
      std::uint64_t made = HeapAllocations() - before;
      if (playingFor > 30 && r.engine().SceneLoads() == loads && r.Deaths() == deaths) {
        ++measured;
        allocations += made;
        EXPECT_EQ(made, 0u) << "frame " << frame;
      }
    }
    // Guards against a filter that lets hardly a frame through, with which the zero below would
    // mean little.
    EXPECT_GT(measured, 500);
    EXPECT_EQ(allocations, 0u);
  }
}

}  // namespace
}  // namespace Pellmora::Testing

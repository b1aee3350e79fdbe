// A daily run's ghost and WATCH, as a player meets them in the window: driven frame by frame with the
// dummy video driver, each tick one fixed step, on a set day.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/front/ghost/daily_ghosts.h"
#include "app/main/command_line.h"
#include "app/run/calendar.h"
#include "app/run/menu_layer.h"
#include "app/tools/replay.h"
#include "bench/alloc_counter.h"
#include "app/window/window_app.h"
#include "gameplay/flow/game_tags.h"
#include "gameplay/player/player_controller.h"
#include "platform/engine/fnv1a.h"
#include "platform/engine/render.h"
#include "platform/services/save_data.h"
#include "platform/services/services.h"
#include "tests/support/temp_folder.h"
#include "tests/window/window_driver.h"

namespace Pellmora {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDate = "2027-01-02";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

int ExitStatus(const std::string& cmd) {
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Binary() { return "'" + std::string(PELLMORA_BINARY) + "'"; }

// The day's course in the boss mode as the headless game records it, tapping every 9th frame: the
// score it ends with.
int64_t RecordDailyRun(const fs::path& file) {
  const fs::path out = file.string() + ".txt";
  const std::string cmd = Binary() + " --headless --daily " + kDate + " --mode 2 --frames 500 --tap-every 9 --record '" +
                          file.string() + "' > '" + out.string() + "'";
  EXPECT_EQ(ExitStatus(cmd), 0) << cmd;
  const std::string line = ReadFile(out);
  const std::size_t at = line.find(" score=");
  return at == std::string::npos ? -1 : std::stoll(line.substr(at + 7));
}

class GhostTest : public ::testing::Test, protected Testing::WindowDriver {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override { app.reset(); }

  // Each step drawn as it stands (--fps 30, the step's rate): the ghost is where its step has it.
  void Open(const fs::path& dataDir, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"pellmora", "--data-dir", dataDir.string(), "--fps", "30"};
    args.insert(args.end(), extra.begin(), extra.end());
    OpenWith(args);
  }
  // One tick of exactly one step, then the frame drawn (which places the ghost).
  std::string Step() {
    app->Tick(app->Front().Pacer().Step());
    return app->DrawnWords();
  }
  bool GameOver() { return app->Front().Session().GetRunner().Menu()->CurrentScreen() == MenuLayer::Screen::GameOver; }
  const GameObject* Cube() { return app->Front().Session().GetRunner().engine().FindWithTag(Tags::Player); }
  bool CubeAlive() {
    const GameObject* cube = Cube();
    return cube && !cube->GetComponent<PlayerController>()->IsDie();
  }
  // Where a cube standing at `at` is drawn in the frame as it is now (its look's box, unturned).
  RectF DrawnAt(Vector3 at) {
    const GameObject* cube = Cube();
    const Look* look = app->Front().Painter().LookOf(*cube->GetComponent<SpriteRenderer>());
    const Vector2 scale = DrawnScale(*cube, *look);
    const View view = app->Front().SceneView();
    const Pt o = view.ToScreen(at);
    const float w = look->size.x * scale.x * view.pixelsPerUnit, h = look->size.y * scale.y * view.pixelsPerUnit;
    return {o.x - look->pivot.x * w, o.y - (1 - look->pivot.y) * h, w, h};
  }
  const std::optional<RectF>& Ghost() const { return app->Front().GhostDrawn(); }
  Services& Player() { return app->Front().Session().Player(); }

  WallClock::Override clock{*ParseDate(kDate) * kSecondsPerDay + 8 * 3600};
};

// The first daily run scores and is kept as the day's best; the next attempt, played without a tap,
// shows it as a ghost: after every step where the first run's cube stood after as many steps (it dashes
// off while the player's cube stays), and none once the first run's cube had died. GHOSTS OFF on the
// pause screen draws none from then on, and is kept.
TEST_F(GhostTest, TheDaysBestRunComesBackAsAGhostOnItsOwnPath) {
  Testing::TempFolder data("ghost");
  Open(data.path());
  Press("DailyBtn");
  Press("Mode3Btn");
  std::vector<Vector3> first;  // the cube after k steps, while it lived
  first.push_back(Cube()->transform.position());
  for (int i = 0; i < 900 && !GameOver(); ++i) {
    if (i % 13 == 6) ClickAt({640, 500});
    Step();
    EXPECT_FALSE(Ghost()) << "no best run of the day yet";
    if (CubeAlive() && app->Front().Session().GetRunner().FramesStepped() == static_cast<int64_t>(first.size()))
      first.push_back(Cube()->transform.position());
  }
  ASSERT_TRUE(GameOver());
  ASSERT_GT(Player().score.Current(), 0) << "the taps hit the boss";
  const fs::path kept = DailyGhosts::FileOf(data.path(), 2);
  ASSERT_TRUE(fs::exists(kept)) << "the day's best run is kept beside the progress";

  Press("RestartBtn");
  int compared = 0, apart = 0;
  bool seenDrawn = false;
  for (int i = 0; i < 300; ++i) {
    Step();
    const int64_t k = app->Front().Session().GetRunner().FramesStepped();
    if (k >= static_cast<int64_t>(first.size())) {
      EXPECT_FALSE(Ghost()) << "step " << k << ": the ghost's run was over";
      continue;
    }
    ASSERT_TRUE(Ghost()) << "step " << k;
    const RectF want = DrawnAt(first[static_cast<std::size_t>(k)]);
    EXPECT_NEAR(Ghost()->x, want.x, 0.01) << "step " << k;
    EXPECT_NEAR(Ghost()->y, want.y, 0.01) << "step " << k;
    EXPECT_NEAR(Ghost()->w, want.w, 0.01) << "step " << k;
    ++compared;
    const bool away = std::abs(Cube()->transform.position().x - first[static_cast<std::size_t>(k)].x) > 1;
    apart += away;
    if (away && !seenDrawn) {
      // On the picture: the ghost's rim, light and see-through, where the sky is plain just above it.
      SDL_Surface* frame = app->CaptureFrame();
      ASSERT_NE(frame, nullptr);
      const float sx = static_cast<float>(frame->w) / app->Front().GetStage().width;
      const int x = static_cast<int>((Ghost()->x + Ghost()->w * 0.5f) * sx), y = static_cast<int>(Ghost()->y * sx);
      const auto red = [&](int py) { return static_cast<const Uint8*>(frame->pixels)[py * frame->pitch + x * 4]; };
      EXPECT_GT(red(y) - red(y - 14), 30) << "the ghost's rim at " << x << "," << y;
      SDL_FreeSurface(frame);
      seenDrawn = true;
    }
  }
  EXPECT_TRUE(seenDrawn);
  EXPECT_EQ(compared, static_cast<int>(first.size()) - 1) << "every step of the ghost's run";
  EXPECT_GT(compared, 20);
  EXPECT_GT(apart, 0) << "the ghost dashed where the player's cube did not";
  // The attempt started from RETRY is recorded as well: it plays back headless.
  const fs::path retry = data.path() / "retry.replay";
  WriteFile(retry, app->Front().Session().DailyRunReplay());
  EXPECT_EQ(ExitStatus(Binary() + " --headless --replay '" + retry.string() + "' > /dev/null"), 0);

  Press("PauseBtn");
  ASSERT_TRUE(app->Front().Screens().FindButton("GhostsBtn") && app->Front().Screens().FindButton("GhostsBtn")->shown);
  Press("GhostsBtn");
  EXPECT_EQ(std::string(app->Front().Screens().FindButton("GhostsBtn")->label), "GHOSTS OFF");
  Press("ResumeBtn");
  Press("PauseBtn");
  Press("HomeBtn");
  Press("Mode3Btn");  // the same course again from its start, its ghost switched off
  for (int i = 0; i < 60; ++i) {
    Step();
    EXPECT_FALSE(Ghost()) << "GHOSTS OFF, step " << i;
  }
  EXPECT_FALSE(SaveStore(data.path()).Load().data.ghosts);
}

// A ghost is only drawn: the player's run, recorded with a ghost beside it and without one, is the same
// file, every state hash alike.
TEST_F(GhostTest, AGhostChangesNothingInThePlayersRun) {
  Testing::TempFolder withGhost("ghost-on"), without("ghost-off");
  RecordDailyRun(DailyGhosts::FileOf(withGhost.path(), 2));
  std::string recorded[2];
  for (int pass = 0; pass < 2; ++pass) {
    const fs::path dir = pass == 0 ? withGhost.path() : without.path();
    const fs::path file = dir / "run.replay";
    Open(dir, {"--record", file.string()});
    Press("DailyBtn");
    Press("Mode3Btn");
    int ghosted = 0;
    for (int i = 0; i < 400 && !GameOver(); ++i) {
      if (i % 11 == 4) ClickAt({640, 500});
      Step();
      ghosted += Ghost().has_value();
    }
    if (pass == 0)
      EXPECT_GT(ghosted, 20);
    else
      EXPECT_EQ(ghosted, 0);
    ASSERT_EQ(app->Finish(), 0);
    app.reset();
    recorded[pass] = ReadFile(file);
  }
  ASSERT_GT(recorded[0].size(), 60u);
  EXPECT_TRUE(recorded[0] == recorded[1]) << "the runs with and without the ghost differ";
}

// The ghost's places are worked out before the run: a drawn frame of a daily run with its ghost
// allocates nothing, as any frame of play.
TEST_F(GhostTest, ADrawnFrameWithAGhostAllocatesNothing) {
  Testing::TempFolder data("ghost-alloc");
  // A run that waits: its cube, and so the ghost, lives through the frames counted.
  const std::string cmd = Binary() + " --headless --daily " + kDate + " --mode 2 --frames 600 --record '" +
                          DailyGhosts::FileOf(data.path(), 2).string() + "' > /dev/null";
  ASSERT_EQ(ExitStatus(cmd), 0) << cmd;
  Open(data.path());
  ASSERT_TRUE(SoundsMade()) << "the sounds were never made";
  Press("DailyBtn");
  Press("Mode3Btn");
  auto frame = [&] {
    app->Tick(app->Front().Pacer().Step());
    app->Draw();
  };
  for (int i = 0; i < 60; ++i) frame();
  uint64_t allocated = 0;
  int ghosted = 0;
  for (int i = 0; i < 90; ++i) {
    const auto before = Bench::HeapAllocations();
    frame();
    allocated += Bench::HeapAllocations() - before;
    ghosted += Ghost().has_value();
  }
  EXPECT_EQ(ghosted, 90);
  EXPECT_EQ(allocated, 0u);
}

// WATCH beside the day's best plays the kept run as play, under WATCHING, with none of the viewer's
// input; it ends with the run's score, and a tap (or Escape, at any time) goes back to the start
// screen, the player's coins and bests as they were.
TEST_F(GhostTest, WatchPlaysTheKeptRunToItsScoreAndGoesBack) {
  Testing::TempFolder data("watch");
  const int64_t score = RecordDailyRun(DailyGhosts::FileOf(data.path(), 2));
  ASSERT_GT(score, 0);
  SaveData saved;
  saved.coins = 40;
  saved.bestScores = {3, 4, 5};
  ASSERT_TRUE(SaveStore(data.path()).Save(saved));
  Open(data.path());
  EXPECT_FALSE(app->Front().Screens().FindButton("Watch3Btn")) << "WATCH shows with the day's course";
  Press("DailyBtn");
  EXPECT_FALSE(app->Front().Screens().FindButton("Watch1Btn")) << "no best run kept in that mode";
  Press("Watch3Btn");
  ASSERT_TRUE(app->Front().Session().Watched());
  EXPECT_FALSE(app->Front().Session().Demo());
  EXPECT_NE(Step().find("WATCHING"), std::string::npos);
  const std::string want = "WATCHED - SCORE " + std::to_string(score);
  std::string words;
  for (int i = 0; i < 700 && !app->Front().Session().Watched()->Over(); ++i) {
    words = Step();
    if (!app->Front().Session().Watched()->Over()) {
      EXPECT_EQ(words.find("WATCHED"), std::string::npos) << "not over yet at step " << i;
    }
  }
  ASSERT_TRUE(app->Front().Session().Watched()->Over());
  words = Step();
  EXPECT_NE(words.find(want), std::string::npos) << words;
  EXPECT_NE(("\n" + words + "\n").find("\n" + std::to_string(score) + "\n"), std::string::npos)
      << "the HUD shows the watched run's score, not the player's: " << words;
  ClickAt({640, 300});
  app->Tick(0);
  EXPECT_FALSE(app->Front().Session().Watched());
  EXPECT_TRUE(app->Front().Screens().OnStartScreen());
  EXPECT_TRUE(app->Front().Session().Demo()) << "back where it came from, the demo behind the start screen";
  EXPECT_EQ(Player().wallet.Total(), 40);
  EXPECT_EQ(Player().score.Best(2), 5);

  Press("Watch3Btn");
  for (int i = 0; i < 20; ++i) Step();
  Key(SDLK_ESCAPE);
  app->Tick(0);
  EXPECT_FALSE(app->Front().Session().Watched()) << "Escape ends it";
  EXPECT_TRUE(app->Front().Screens().OnStartScreen());
  EXPECT_EQ(SaveStore(data.path()).Load().data.coins, 40);
}

// On a screen of any shape WATCH, where it shows, lies in the picture beside its best, clear of every
// other control, of the demo's window and of every word; on a phone it is a finger's size.
TEST_F(GhostTest, WatchFitsBesideItsBestOnEveryScreen) {
  Testing::TempFolder data("watch-shapes");
  RecordDailyRun(DailyGhosts::FileOf(data.path(), 2));
  Open(data.path());
  Press("DailyBtn");
  Canvas& canvas = app->Shell().GetCanvas();
  int shownOn = 0;
  const struct {
    int w, h;
    bool phone;
  } shapes[] = {{390, 844, true}, {360, 640, true}, {844, 390, true}, {768, 1024, false},
                {1280, 720, false}, {2520, 1080, false}, {1024, 768, false}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
    Resize(shape.w, shape.h);
    app->Tick(0);
    canvas.KeepTextBoxes(true);
    app->Draw();
    canvas.KeepTextBoxes(false);
    const Stage& stage = app->Front().GetStage();
    const auto controls = app->Front().ControlBoxes();
    for (const auto& c : controls) {
      if (c.name != "Watch3Btn") continue;
      ++shownOn;
      const RectF& b = c.box;
      EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= stage.width + 0.5f && b.y + b.h <= stage.height + 0.5f);
      if (shape.phone) {
        EXPECT_TRUE(b.w * stage.cssPerLogical >= 44 && b.h * stage.cssPerLogical >= 44);
      }
      for (const auto& o : controls) {
        if (o.name == c.name) continue;
        EXPECT_FALSE(b.x < o.box.x + o.box.w && o.box.x < b.x + b.w && b.y < o.box.y + o.box.h && o.box.y < b.y + b.h)
            << "WATCH covers " << o.name;
      }
      if (const auto demo = app->Front().DemoWindow()) {
        EXPECT_FALSE(b.x < demo->x + demo->w && demo->x < b.x + b.w && b.y < demo->y + demo->h && demo->y < b.y + b.h)
            << "WATCH reaches into the demo";
      }
      for (const RectF& t : canvas.TextBoxes()) {
        const bool inside = t.x >= b.x && t.x + t.w <= b.x + b.w && t.y >= b.y && t.y + t.h <= b.y + b.h;  // its label
        EXPECT_FALSE(!inside && b.x < t.x + t.w && t.x < b.x + b.w && b.y < t.y + t.h && t.y < b.y + b.h)
            << "WATCH covers a text at " << t.x << "," << t.y;
      }
    }
  }
  EXPECT_GT(shownOn, 0);
}

// A kept run whose bytes are no good is said on the screen, for WATCH and for the ghost, and the game
// plays on: a file that is not a replay, one cut short, and one whose run goes another way than its
// hashes say.
TEST_F(GhostTest, ABadKeptRunIsSaidOnTheScreenAndNothingBreaks) {
  Testing::TempFolder source("ghost-good");
  RecordDailyRun(source.path() / "good.replay");
  const std::string good = ReadFile(source.path() / "good.replay");
  ASSERT_GT(good.size(), 60u);
  // The first frame's menu action (header 44 bytes, span count 4, then frames 4, dt 4, buttons 1): the
  // sheets' button in place of the boss's, its checksum made good again: a sound file of another run.
  ASSERT_EQ(good[57], static_cast<char>(MenuAction::StartMode2));
  std::string otherWay = good;
  otherWay[57] = static_cast<char>(MenuAction::StartMode1);
  const uint64_t sum = Fnv1a64(otherWay.data(), otherWay.size() - 8);
  for (int i = 0; i < 8; ++i) otherWay[otherWay.size() - 8 + static_cast<std::size_t>(i)] = static_cast<char>(sum >> (8 * i));
  const struct {
    const char* what;
    std::string bytes;
    const char* watchSays;
    const char* ghostSays;
  } cases[] = {
      {"not a replay", "hello\n", "CANNOT WATCH: THE RUN'S REPLAY IS DAMAGED", "NO GHOST: THE RUN'S REPLAY IS DAMAGED"},
      {"cut short", good.substr(0, good.size() - 5), "CANNOT WATCH: THE RUN'S REPLAY IS DAMAGED",
       "NO GHOST: THE RUN'S REPLAY IS DAMAGED"},
      {"another way", otherWay, "THE RUN GOES ANOTHER WAY HERE", "NO GHOST: THE RUN'S REPLAY GOES ANOTHER WAY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Testing::TempFolder data("ghost-bad");
    WriteFile(DailyGhosts::FileOf(data.path(), 2), c.bytes);
    Open(data.path());
    Press("DailyBtn");
    Press("Watch3Btn");
    std::string words = Step();
    // A run that goes another way says so where its hashes first differ.
    for (int i = 0; i < 600 && words.find(c.watchSays) == std::string::npos && app->Front().Session().Watched(); ++i)
      words = Step();
    EXPECT_NE(words.find(c.watchSays), std::string::npos) << words;
    if (app->Front().Session().Watched()) {
      Key(SDLK_ESCAPE);
      app->Tick(0);
    }
    ASSERT_TRUE(app->Front().Screens().OnStartScreen());
    Press("Mode3Btn");
    words = Step();
    EXPECT_NE(words.find(c.ghostSays), std::string::npos) << words;
    for (int i = 0; i < 60; ++i) {
      if (i % 13 == 6) ClickAt({640, 500});
      Step();
      EXPECT_FALSE(Ghost());
    }
    EXPECT_GT(app->Front().Session().GetRunner().FramesStepped(), 60) << "the run plays on";
  }
}

}  // namespace
}  // namespace Pellmora

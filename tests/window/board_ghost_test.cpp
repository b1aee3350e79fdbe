// The board's day's best as a daily run's ghost, and WATCH on BOARDS: the real pellmora-server on
// 127.0.0.1 with a fresh SQLite file and one daily run of today's course on it (the server's day is the
// real one, so the game's is too).
#ifdef PELLMORA_SERVER_BINARY
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/front/ghost/daily_ghosts.h"
#include "app/main/command_line.h"
#include "app/run/calendar.h"
#include "app/run/menu_layer.h"
#include "app/window/window_app.h"
#include "tests/window/board_test_support.h"
#include "tests/server/server_process.h"
#include "tests/support/temp_folder.h"

namespace Pellmora {
namespace {

using Testing::ServerProcess;

// Checks that a run stored on the board comes back both as a ghost and as a watched replay. The
// test records a run, sends it to a local server, then opens the window on that board and waits
// for the day's best to arrive. It traces the same replay locally to learn how many steps the
// ghost should last, and compares that with the frames that showed one. The watch and layout
// checks then go on in the same window, so each stage needs the screen the last one left.
class BoardGhost : public Testing::BoardAppTest {
 protected:
  BoardGhost() : BoardAppTest("board-ghost") {}
  void Open(int port) { BoardAppTest::Open(port, {"--fps", "30"}); }
  // Each frame drawn too: the ghost is worked out for the picture.
  bool TickUntil(const std::function<bool()>& done) { return BoardAppTest::TickUntil(done, true); }
};

TEST_F(BoardGhost, TheBoardsDayBestIsTheGhostAndBoardsWatchesIt) {
  ServerProcess server({"--db", (folder.path() / "runs.sqlite").string()});
  ASSERT_TRUE(server.Listening()) << server.Failed();
  // Read once, so the recorded course and the seed waited for below come from the same day.
  const int64_t today = WallClock::Today();
  const Testing::RecordedRun run = Testing::RecordRun(
      folder.path().string(), {"--daily", DateText(today), "--mode", "2", "--frames", "500", "--tap-every", "9"});
  ASSERT_GT(run.score, 0) << run.summary;
  httplib::Client client = server.Client();
  const httplib::Result sent = Testing::SendRun(client, "GHOST", run.replay);
  ASSERT_TRUE(sent);
  ASSERT_EQ(sent->status, 201) << sent->body;

  Open(server.Port());
  Press("DailyBtn");
  ASSERT_TRUE(TickUntil([&] { return app->Front().GhostRuns()->HasBoardBest(2, DailySeed(today)); }))
      << "the day's best never came from the board";
  std::string why;
  const std::optional<GhostPath> path =
      TraceGhost(app->Front().Session().Scene(), app->Front().Session().SceneChecksum(), run.replay, why);
  ASSERT_TRUE(path) << why;
  // Starts mode 2, the recorded one: these buttons count from 1, while BoardMode2Btn below counts
  // from 0.
  Press("Mode3Btn");
  int ghosted = 0;
  // The loop has to outlast the ghost: a path of 121 steps gives 120 ghosted frames, but one of
  // more than 201 steps could not reach its count in 200 frames.
  for (int i = 0; i < 200; ++i) {
    app->Tick(app->Front().Pacer().Step());
    app->DrawnWords();
    ghosted += app->Front().GhostDrawn().has_value();
  }
  EXPECT_EQ(ghosted, static_cast<int>(path->steps.size()) - 1) << "the board's run is the ghost, every step it lived";

  Press("PauseBtn");
  Press("HomeBtn");
  Press("BoardsBtn");
  Press("BoardMode2Btn");
  ASSERT_TRUE(TickUntil([&] { return app->Front().Screens().FindButton("BoardWatchBtn") != nullptr; })) << "no run on the board to watch";
  Press("BoardWatchBtn");
  ASSERT_TRUE(TickUntil([&] { return app->Front().Session().Watched() != nullptr; })) << "the run never came";
  // Watched() is dereferenced here, so the wait above for it to be non-null has to come first.
  ASSERT_TRUE(TickUntil([&] { return app->Front().Session().Watched()->Over(); }));
  const std::string words = app->DrawnWords();
  EXPECT_NE(words.find("WATCHED - SCORE " + std::to_string(run.score)), std::string::npos) << words;
  ClickAt({640, 300});
  app->Tick(0);
  EXPECT_FALSE(app->Front().Session().Watched());
  EXPECT_TRUE(app->Front().Screens().FindButton("BoardsBackBtn")) << "back on BOARDS, where the watch came from";

  // WATCH BEST beside BACK on a phone's screen too: in the picture, a finger's size, over neither.
  for (const auto& [w, h] : {std::pair{360, 640}, std::pair{390, 844}, std::pair{1280, 720}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Resize(w, h);
    app->Tick(0);
    app->Draw();
    const Stage& stage = app->Front().GetStage();
    std::optional<RectF> watch, back;
    for (const auto& c : app->Front().ControlBoxes()) {
      if (c.name == "BoardWatchBtn") watch = c.box;
      if (c.name == "BoardsBackBtn") back = c.box;
    }
    ASSERT_TRUE(watch && back);
    for (const RectF& b : {*watch, *back}) {
      EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= stage.width + 0.5f && b.y + b.h <= stage.height + 0.5f);
      // Box sizes are logical, so they are scaled before the check: at 0.5 CSS pixels per logical
      // unit, a side needs at least 88 units to reach 44.
      EXPECT_TRUE(b.w * stage.cssPerLogical >= 44 && b.h * stage.cssPerLogical >= 44);
    }
    // Either order passes, but the two must be apart horizontally: with BACK at x 10 and 100 wide,
    // WATCH BEST to its right must start at 110 or beyond.
    EXPECT_TRUE(watch->x >= back->x + back->w || back->x >= watch->x + watch->w) << "WATCH BEST over BACK";
  }
}

}  // namespace
}  // namespace Pellmora
#endif

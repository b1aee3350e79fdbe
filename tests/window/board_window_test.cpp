// The window and the board: the real pellmora-server on 127.0.0.1 with a fresh SQLite file, a run played
// in the window, sent with SUBMIT under a name typed on the name entry, and ranked; the BOARDS screen;
// and with the server down, "no network", the run kept waiting in the save and sent once it is up.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/front/boards/board_desk.h"
#include "app/tools/bot.h"
#include "bench/alloc_counter.h"
#include "app/main/command_line.h"
#include "app/run/menu_layer.h"
#include "app/window/http_board_link.h"
#include "app/window/window_app.h"
#include "tests/window/board_test_support.h"
#include "gameplay/flow/game_manager.h"
#include "platform/services/base64.h"
#include "platform/services/save_data.h"
#include "platform/services/score_keeper.h"
#include "tests/server/server_process.h"
#include "tests/support/temp_folder.h"

namespace Pellmora {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Testing::ServerProcess;

class BoardWindow : public Testing::BoardAppTest {
 protected:
  BoardWindow() : BoardAppTest("board-window") {}
  void Open(int port) { BoardAppTest::Open(port, {"--seed", "5"}); }

  std::unique_ptr<ServerProcess> StartServer(int port = 0) {
    std::vector<std::string> flags{"--db", (folder.path() / "runs.sqlite").string()};
    if (port) flags.insert(flags.end(), {"--port", std::to_string(port)});
    auto server = std::make_unique<ServerProcess>(flags);
    EXPECT_TRUE(server->Listening()) << server->Failed();
    return server;
  }

  // Plays a run of mode 0 with a tap every 25 frames until it ends on the game-over screen.
  void PlayARun() {
    Press("Mode1Btn");
    int frame = 0;
    ASSERT_TRUE(TickUntil([&] {
      if (++frame % 25 == 0) Key(SDLK_SPACE);
      return app->Front().Session().HasGame() && app->Front().Session().GetRunner().Menu() &&
             app->Front().Session().GetRunner().Menu()->CurrentScreen() == MenuLayer::Screen::GameOver;
    })) << "the run did not end";
    for (int i = 0; i < 15; ++i) app->Tick(app->Front().Pacer().Step());  // past the screen's guard
  }

  // Keys pressed on the window's keyboard, a loop of events for them all.
  void Keys(std::initializer_list<std::pair<SDL_Keycode, Uint16>> keys) {
    for (auto [key, mod] : keys) Key(key, mod);
    app->Tick(0);
  }

  void TypeName(std::string_view name) {
    for (char c : name) {
      const std::string key = c == '-' ? "NameKeyMinus" : c == '_' ? "NameKeyUnder" : std::string("NameKey") + c;
      Press(c == ' ' ? "NameSpaceBtn" : key);
    }
    Press("NameOkBtn");
  }

  const BoardDesk& Desk() const { return *app->Front().Board(); }
  BoardDesk::Sent SentState() const { return Desk().LastSubmission().state; }
  SaveData Saved() const { return SaveStore(folder.path() / "data").Load().data; }
};

TEST_F(BoardWindow, ARunSubmittedFromTheWindowIsRankedAndShownOnTheBoards) {
  const auto server = StartServer();
  ASSERT_TRUE(server->Listening());
  Open(server->Port());

  // The boards, empty at first.
  Press("BoardsBtn");
  ASSERT_TRUE(TickUntil([&] { return Desk().GetTable(0, false).state != BoardDesk::Asked::Asking; }));
  EXPECT_EQ(Desk().GetTable(0, false).state, BoardDesk::Asked::Shown);
  EXPECT_TRUE(Desk().GetTable(0, false).board.rows.empty());
  Press("BoardsBackBtn");

  PlayARun();
  const int64_t score = app->Front().Session().Player().score.Current();
  // The first SUBMIT asks for the name; OK keeps it and sends the run.
  Press("SubmitBtn");
  ASSERT_TRUE(app->Front().ButtonCentre("NameOkBtn")) << "no name entry";
  Press("NameOkBtn");
  EXPECT_TRUE(app->Front().ButtonCentre("NameOkBtn")) << "an empty name is not taken";
  TypeName("WIN-1");
  ASSERT_TRUE(TickUntil([&] { return SentState() != BoardDesk::Sent::Sending; }));
  ASSERT_EQ(SentState(), BoardDesk::Sent::Ranked) << Desk().LastSubmission().answer.reason;
  EXPECT_EQ(Desk().LastSubmission().answer.rank, 1);
  EXPECT_EQ(Desk().LastSubmission().answer.score, score);
  EXPECT_NE(app->DrawnWords().find("RANK 1 ON THE BOARD"), std::string::npos) << app->DrawnWords();
  EXPECT_FALSE(app->Front().CanSubmit()) << "a run goes once";

  // The board has it under the name, and the save keeps the name, the key and the address, nothing waiting.
  httplib::Client client = server->Client();
  const httplib::Result board = client.Get("/api/boards?mode=0");
  ASSERT_TRUE(board);
  const json rows = json::parse(board->body)["runs"];
  ASSERT_EQ(rows.size(), 1u) << board->body;
  EXPECT_EQ(rows[0]["name"], "WIN-1");
  EXPECT_EQ(rows[0]["score"].get<int64_t>(), score);
  const SaveData saved = Saved();
  EXPECT_EQ(saved.playerName, "WIN-1");
  EXPECT_EQ(saved.installKey.size(), 32u);
  EXPECT_EQ(saved.server, "http://127.0.0.1:" + std::to_string(server->Port()));
  for (const std::string& run : saved.pendingRuns) EXPECT_EQ(run, "");

  // BOARDS from the start screen shows it.
  Press("HomeBtn");
  ASSERT_TRUE(TickUntil([&] { return app->Front().Screens().OnStartScreen(); }));
  Press("BoardsBtn");
  ASSERT_TRUE(TickUntil([&] {
    const auto& t = Desk().GetTable(0, false);
    return t.state == BoardDesk::Asked::Shown && !t.board.rows.empty();
  }));
  EXPECT_EQ(Desk().GetTable(0, false).board.rows[0].name, "WIN-1");
  // The plain fetches (the ghosts' and WATCH's): the board's best, and its replay as the window sent it.
  std::string why;
  const ServerAddress address{"127.0.0.1", server->Port()};
  const std::optional<BoardTable> top = FetchBoard(address, 0, std::nullopt, why);
  ASSERT_TRUE(top) << why;
  ASSERT_EQ(top->rows.size(), 1u);
  const std::optional<std::string> replay = FetchReplay(address, top->rows[0].id, why);
  ASSERT_TRUE(replay) << why;
  EXPECT_TRUE(replay->starts_with("PMREPLAY"));
  EXPECT_FALSE(FetchReplay(address, top->rows[0].id + 1, why));
  EXPECT_NE(why.find("404"), std::string::npos) << why;
  app->Tick(0);
  const std::string words = app->DrawnWords();
  EXPECT_NE(words.find("WIN-1"), std::string::npos) << words;
}

// The board down: the run is kept waiting in the save and the screen says "no network"; once the board
// is up, the waiting run goes on its own, and the save no longer holds it.
TEST_F(BoardWindow, WithNoNetworkTheRunWaitsInTheSaveAndGoesOnceTheBoardIsUp) {
  int port = 0;
  {
    const auto probe = StartServer();  // a port free a moment ago, where nothing listens now
    ASSERT_TRUE(probe->Listening());
    port = probe->Port();
  }
  Open(port);
  PlayARun();
  const int64_t score = app->Front().Session().Player().score.Current();
  Press("SubmitBtn");
  TypeName("OFFLINE");
  ASSERT_TRUE(TickUntil([&] { return SentState() != BoardDesk::Sent::Sending; }));
  EXPECT_EQ(SentState(), BoardDesk::Sent::NoNetwork);
  EXPECT_TRUE(Desk().LastSubmission().kept);
  EXPECT_NE(app->DrawnWords().find("NO NETWORK"), std::string::npos) << app->DrawnWords();
  SaveData saved = Saved();
  ASSERT_NE(saved.pendingRuns[0], "") << "the run is not kept waiting";
  const std::optional<std::string> replay = Base64Decode(saved.pendingRuns[0]);
  ASSERT_TRUE(replay && replay->starts_with("PMREPLAY"));

  // The game plays on meanwhile.
  Press("RestartBtn");
  ASSERT_TRUE(TickUntil([&] { return GameManager::In(app->Front().Session().ShownEngine())->GetGameState() == GameState::Playing; }));

  const auto server = StartServer(port);
  ASSERT_TRUE(server->Listening());
  ASSERT_TRUE(TickUntil([&] { return Desk().Waiting(app->Front().Keeper().Board()) == 0; })) << "the waiting run did not go";
  httplib::Client client = server->Client();
  const httplib::Result board = client.Get("/api/boards?mode=0");
  ASSERT_TRUE(board);
  const json rows = json::parse(board->body)["runs"];
  ASSERT_EQ(rows.size(), 1u) << board->body;
  EXPECT_EQ(rows[0]["name"], "OFFLINE");
  EXPECT_EQ(rows[0]["score"].get<int64_t>(), score);
  ASSERT_TRUE(TickUntil([&] { return Saved().pendingRuns[0].empty(); }));
}

// A name another install took is refused for the run: SUBMIT then brings the name entry back, with the
// name to change, and the run goes under the new one.
TEST_F(BoardWindow, ANameAnotherInstallTookIsRefusedAndAnotherIsAskedFor) {
  const auto server = StartServer();
  ASSERT_TRUE(server->Listening());
  {
    const Testing::RecordedRun theirs =
        Testing::RecordRun(folder.path().string(), {"--frames", "61", "--mode", "0", "--seed", "3"});
    httplib::Client client = server->Client();
    const httplib::Result r = Testing::SendRun(client, "TAKEN", theirs.replay, "&key=" + std::string(32, 'b'));
    ASSERT_TRUE(r && r->status == 201) << (r ? r->body : "no answer");
  }
  Open(server->Port());
  PlayARun();
  Press("SubmitBtn");
  TypeName("TAKEN");
  ASSERT_TRUE(TickUntil([&] { return SentState() != BoardDesk::Sent::Sending; }));
  ASSERT_EQ(SentState(), BoardDesk::Sent::Refused);
  EXPECT_TRUE(Desk().LastSubmission().answer.nameTaken);
  EXPECT_NE(app->DrawnWords().find("ANOTHER PLAYER'S"), std::string::npos) << app->DrawnWords();
  ASSERT_TRUE(app->Front().CanSubmit()) << "the run may go again under another name";
  Press("SubmitBtn");
  ASSERT_TRUE(app->Front().ButtonCentre("NameOkBtn")) << "no name entry";
  // This time on the keyboard: M types, it does not mute; Shift and minus make '_'; Enter is OK.
  const bool muted = app->Front().Muted();
  Keys({{SDLK_BACKSPACE, 0}, {SDLK_BACKSPACE, 0}, {SDLK_BACKSPACE, 0}, {SDLK_BACKSPACE, 0}, {SDLK_BACKSPACE, 0}});
  Keys({{SDLK_f, 0}, {SDLK_r, 0}, {SDLK_e, 0}, {SDLK_e, 0}, {SDLK_SPACE, 0}, {SDLK_m, 0}, {SDLK_MINUS, KMOD_LSHIFT},
        {SDLK_KP_2, 0}});
  EXPECT_EQ(app->Front().Muted(), muted);
  Keys({{SDLK_RETURN, 0}});
  ASSERT_TRUE(TickUntil([&] { return SentState() != BoardDesk::Sent::Sending; }));
  EXPECT_EQ(SentState(), BoardDesk::Sent::Ranked) << Desk().LastSubmission().answer.reason;
  EXPECT_EQ(Saved().playerName, "FREE M_2");
}

// With a board the player's run is recorded whole as it is played, so that it can be sent: a frame of
// play still takes nothing from the heap (the recording's memory is taken when the run begins).
TEST_F(BoardWindow, WithABoardAFrameOfPlayAllocatesNothing) {
  const auto server = StartServer();
  ASSERT_TRUE(server->Listening());
  Open(server->Port());
  ASSERT_TRUE(SoundsMade()) << "the sounds were never made";
  Press("Mode1Btn");
  Bot bot;
  auto frame = [&] {
    Runner& runner = app->Front().Session().GetRunner();
    if (bot.Decide(runner.engine(), static_cast<float>(app->Front().Pacer().Step()))) Key(SDLK_SPACE);
    app->Tick(app->Front().Pacer().Step());
    app->Draw();
  };
  for (int i = 0; i < 60; ++i) frame();
  uint64_t allocated = 0;
  int counted = 0;
  const auto playing = [&] { return GameManager::In(app->Front().Session().ShownEngine())->GetGameState() == GameState::Playing; };
  for (int i = 0; i < 600 && playing(); ++i) {
    const auto before = Bench::HeapAllocations();
    frame();
    if (!playing()) break;
    allocated += Bench::HeapAllocations() - before;
    ++counted;
  }
  EXPECT_GT(counted, 100);
  EXPECT_EQ(allocated, 0u) << "over " << counted << " frames";
  EXPECT_TRUE(app->Front().Session().HasBoardRun());
}

}  // namespace
}  // namespace Pellmora

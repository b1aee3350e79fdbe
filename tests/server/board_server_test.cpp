// The real server, on 127.0.0.1 at a free port, with a fresh SQLite file and again with a PostgreSQL
// database of a cluster the test starts itself: runs the game records are played again and ranked by
// their scores, a replay that was tampered with is refused with its reason, every bad request is
// answered 4xx and changes nothing, a run the server answered for survives a kill -9, a daily run goes on
// its day's board, the same replay twice is refused, and an older server's board is brought up to date.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <functional>
#include <set>
#include <thread>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include <pqxx/pqxx>
#include <sqlite3.h>

#include "app/run/calendar.h"
#include "app/tools/replay.h"
#include "platform/engine/fnv1a.h"
#include "server/run_store.h"
#include "tests/server/postgres_cluster.h"
#include "tests/server/server_process.h"

namespace Pellmora::Testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

enum class Backend { Sqlite, Postgres };

// A folder of the test's own, removed after it.
struct TempFolder {
  fs::path path;
  TempFolder() {
    std::string name = (fs::temp_directory_path() / "pellmora-server-test-XXXXXX").string();
    path = ::mkdtemp(name.data());
  }
  ~TempFolder() {
    std::error_code error;
    fs::remove_all(path, error);
  }
  std::string operator/(const std::string& file) const { return (path / file).string(); }
};

json Json(const httplib::Result& r) { return r ? json::parse(r->body, nullptr, false) : json(); }

json Board(httplib::Client& client, int mode) {
  return Json(client.Get(("/api/boards?mode=" + std::to_string(mode)).c_str()));
}

json DailyBoard(httplib::Client& client, int mode, int64_t day) {
  return Json(client.Get(("/api/boards?mode=" + std::to_string(mode) + "&daily=" + DateText(day)).c_str()));
}

// The names on a board, in its order.
std::vector<std::string> Names(const json& board) {
  std::vector<std::string> names;
  for (const json& row : board["runs"]) names.push_back(row["name"].get<std::string>());
  return names;
}

class BoardServer : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::Postgres) {
      PostgresCluster* cluster = PostgresCluster::Get();
      if (!cluster) GTEST_SKIP() << "no PostgreSQL cluster for these runs: " << PostgresCluster::Why();
      db = cluster->NewDatabase();
    } else {
      db = folder / "runs.sqlite";
    }
    Start();
  }

  // The server on the test's database; again after a kill, on the same one.
  void Start() {
    server.reset();
    server = std::make_unique<ServerProcess>(std::vector<std::string>{
        "--db", db, "--runs-per-minute", "1000", "--requests-per-minute", "10000", "--workers", "4"});
    ASSERT_TRUE(server->Listening()) << server->Failed();
  }

  TempFolder folder;
  std::string db;
  std::unique_ptr<ServerProcess> server;
};

// The runs the game records for the tests, once per process: a few bot runs of each mode.
const std::map<int, std::vector<RecordedRun>>& BotRuns(const std::string& dir) {
  static std::map<int, std::vector<RecordedRun>> runs;
  if (runs.empty()) {
    for (int mode : {0, 1, 2})
      for (const char* seed : {"1", "2", "3", "4"}) {
        const std::string frames = std::to_string(600 + 300 * std::atoi(seed));
        runs[mode].push_back(
            RecordRun(dir, {"--bot", "--frames", frames, "--mode", std::to_string(mode), "--seed", seed}));
      }
  }
  return runs;
}

TEST_P(BoardServer, BotRunsOfEachModeAreRankedByTheirScores) {
  httplib::Client client = server->Client();
  for (const auto& [mode, runs] : BotRuns(folder.path.string())) {
    std::vector<std::pair<long long, std::string>> expected;  // score, name, in the board's order
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const RecordedRun& run = runs[i];
      ASSERT_FALSE(run.replay.empty()) << "the game did not record: " << run.summary;
      const std::string name = "BOT" + std::to_string(mode) + "-" + std::to_string(i);
      // The score the client claims is none of the server's business.
      const httplib::Result r = SendRun(client, name, run.replay, "&score=999999&mode=2");
      ASSERT_TRUE(r) << "no answer";
      const json a = Json(r);
      ASSERT_EQ(r->status, 201) << r->body;
      EXPECT_TRUE(a["accepted"].get<bool>());
      EXPECT_EQ(a["score"].get<long long>(), run.score) << run.summary;
      EXPECT_EQ(a["mode"].get<int>(), mode);
      EXPECT_EQ(a["seed"].get<int>(), static_cast<int>(i) + 1);
      expected.emplace_back(run.score, name);
      // Of equal scores the earlier run ranks first: a stable sort keeps the order they came in.
      std::stable_sort(expected.begin(), expected.end(), [](auto& x, auto& y) { return x.first > y.first; });
      const auto place = std::find(expected.begin(), expected.end(), std::pair{run.score, name}) - expected.begin();
      EXPECT_EQ(a["rank"].get<int>(), place + 1) << name;
      // Its replay comes back as it was sent.
      const httplib::Result back = client.Get(("/api/runs/" + std::to_string(a["id"].get<long long>()) + "/replay").c_str());
      ASSERT_TRUE(back);
      EXPECT_EQ(back->status, 200);
      EXPECT_TRUE(back->body == run.replay) << "the kept replay differs from the one sent";
    }
    const json board = Board(client, mode);
    ASSERT_EQ(board["runs"].size(), expected.size()) << board.dump();
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const json& row = board["runs"][i];
      EXPECT_EQ(row["rank"].get<int>(), static_cast<int>(i) + 1);
      EXPECT_EQ(row["name"].get<std::string>(), expected[i].second);
      EXPECT_EQ(row["score"].get<long long>(), expected[i].first);
      EXPECT_GT(row["id"].get<long long>(), 0);
      EXPECT_EQ(row["date"].get<std::string>().size(), std::string("2025-01-01T00:00:00Z").size()) << row.dump();
    }
  }
  // Scores of the modes did differ: ranking had something to sort.
  std::set<long long> scores;
  for (const RecordedRun& run : BotRuns(folder.path.string()).at(1)) scores.insert(run.score);
  EXPECT_GT(scores.size(), 1u);
}

// Short runs of mode 0 whose cube falls at once: each seed's file differs, every score is the same.
const std::vector<RecordedRun>& QuietRuns(const std::string& dir) {
  static std::vector<RecordedRun> runs;
  for (int seed = 1; runs.empty() || seed <= 22; ++seed)
    runs.push_back(RecordRun(dir, {"--frames", "61", "--mode", "0", "--seed", std::to_string(seed)}));
  return runs;
}

TEST_P(BoardServer, TheBoardShowsTheBestTwenty) {
  httplib::Client client = server->Client();
  const std::vector<RecordedRun>& runs = QuietRuns(folder.path.string());
  for (int i = 0; i < 22; ++i) {
    ASSERT_EQ(runs[i].score, runs[0].score) << runs[i].summary;
    ASSERT_EQ(SendRun(client, "RUN" + std::to_string(i), runs[i].replay)->status, 201) << runs[i].summary;
  }
  const json board = Board(client, 0);
  ASSERT_EQ(board["runs"].size(), 20u);
  EXPECT_EQ(board["runs"][0]["name"], "RUN0");
  EXPECT_EQ(board["runs"][19]["name"], "RUN19");
  EXPECT_EQ(Board(client, 1)["runs"].size(), 0u) << "each mode has its own board";
}

// --- Tampered replays: each changed as a cheat would, the file's checksum made good again.

// The replay with its frames and header passed through `change`, its hashes kept.
std::string Rewritten(const std::string& bytes, void (*changeHeader)(ReplayHeader&),
                      void (*changeFrame)(uint32_t frame, ReplayFrame& f, const std::vector<ReplayFrame>& all)) {
  ReadError error;
  std::optional<ReplayReader> r = ReplayReader::Parse(bytes, error);
  if (!r) return {};
  std::vector<ReplayFrame> frames;
  for (ReplayFrame f; r->Next(f);) frames.push_back(f);
  ReplayHeader header = r->Header();
  if (changeHeader) changeHeader(header);
  ReplayRecorder out(header);
  for (uint32_t i = 0; i < frames.size(); ++i) {
    ReplayFrame f = frames[i];
    if (changeFrame) changeFrame(i + 1, f, frames);
    out.AddFrame(f);
  }
  for (const ReplayHash& h : r->Hashes()) out.StoreHash(h.frame, h.hash);
  return out.Encode();
}

// The first tap after frame 60, one frame later.
void MoveATap(uint32_t frame, ReplayFrame& f, const std::vector<ReplayFrame>& all) {
  static uint32_t tap = 0;
  if (tap == 0)
    for (uint32_t i = 60; i + 1 < all.size() && tap == 0; ++i)
      if (all[i].buttons && !all[i + 1].buttons && !all[i - 1].buttons) tap = i + 1;  // frame numbers count from 1
  if (frame == tap) f.buttons = 0;
  if (frame == tap + 1) f.buttons = ReplayFrame::kMouse;
}

struct Tampering {
  const char* what;
  std::string (*make)(const std::string& good, const std::string& better);
  const char* reason;  // a part of the refusal's reason
};

const Tampering kTamperings[] = {
    {"one tap moved a frame later", [](const std::string& g, const std::string&) { return Rewritten(g, nullptr, MoveATap); },
     "went another way"},
    {"a frame a little longer",
     [](const std::string& g, const std::string&) {
       return Rewritten(g, nullptr, [](uint32_t frame, ReplayFrame& f, const std::vector<ReplayFrame>&) {
         if (frame == 100) f.dt *= 1.001f;
       });
     },
     "not the fixed step"},
    {"every frame at 60 frames a second",
     [](const std::string& g, const std::string&) {
       return Rewritten(g, [](ReplayHeader& h) { h.buildDt = 1.0f / 60; },
                        [](uint32_t, ReplayFrame& f, const std::vector<ReplayFrame>&) { f.dt = 1.0f / 60; });
     },
     "not the fixed step"},
    {"the scene checksum of another scene",
     [](const std::string& g, const std::string&) {
       return Rewritten(g, [](ReplayHeader& h) { h.sceneChecksum ^= 1; }, nullptr);
     },
     "another scene file"},
    // The header holds no score: a better score can only be claimed by claiming the better run's seed.
    {"the header claims the seed of a higher-scoring run",
     [](const std::string& g, const std::string& better) {
       static uint64_t seed;
       ReadError error;
       seed = ReplayReader::Parse(better, error)->Header().seed;
       return Rewritten(g, [](ReplayHeader& h) { h.seed = seed; }, nullptr);
     },
     "went another way"},
    {"the header claims another mode",
     [](const std::string& g, const std::string&) {
       return Rewritten(g, [](ReplayHeader& h) { h.mode = 2; }, nullptr);
     },
     "first frame does not start mode 2"},
    {"the pool stocks cut",
     [](const std::string& g, const std::string&) { return Rewritten(g, [](ReplayHeader& h) { h.stockCap = 3; }, nullptr); },
     "pool stocks cut"},
    {"a second game after a restart",
     [](const std::string& g, const std::string&) {
       return Rewritten(g, nullptr, [](uint32_t frame, ReplayFrame& f, const std::vector<ReplayFrame>&) {
         if (frame == 500) f.menu = MenuAction::Restart;
       });
     },
     "more than one game"},
    {"a state hash left out",
     [](const std::string& g, const std::string&) {
       ReadError error;
       ReplayReader r = *ReplayReader::Parse(g, error);
       ReplayRecorder out(r.Header());
       for (ReplayFrame f; r.Next(f);) out.AddFrame(f);
       for (const ReplayHash& h : r.Hashes())
         if (h.frame != 120) out.StoreHash(h.frame, h.hash);
       return out.Encode();
     },
     "state hashes where the recorder stores"},
    {"a byte changed, the checksum not",
     [](const std::string& g, const std::string&) {
       std::string bad = g;
       bad[bad.size() / 2] ^= 0x10;
       return bad;
     },
     "bad checksum"},
    {"cut short", [](const std::string& g, const std::string&) { return g.substr(0, g.size() - 20); },
     "not a good replay file"},
};

TEST_P(BoardServer, TamperedReplaysAreRefusedWithTheirReason) {
  httplib::Client client = server->Client();
  const std::vector<RecordedRun>& runs = BotRuns(folder.path.string()).at(0);
  const auto best = std::max_element(runs.begin(), runs.end(), [](auto& a, auto& b) { return a.score < b.score; });
  const auto worst = std::min_element(runs.begin(), runs.end(), [](auto& a, auto& b) { return a.score < b.score; });
  ASSERT_LT(worst->score, best->score);
  for (const Tampering& t : kTamperings) {
    const std::string bad = t.make(worst->replay, best->replay);
    ASSERT_FALSE(bad.empty()) << t.what;
    ASSERT_NE(bad, worst->replay) << t.what << ": the change changed nothing";
    const httplib::Result r = SendRun(client, "CHEAT", bad);
    ASSERT_TRUE(r) << t.what;
    EXPECT_EQ(r->status, 422) << t.what << ": " << r->body;
    const json a = Json(r);
    EXPECT_FALSE(a.value("accepted", true)) << t.what;
    EXPECT_NE(a.value("reason", "").find(t.reason), std::string::npos) << t.what << ": " << r->body;
  }
  EXPECT_EQ(Board(client, 0)["runs"].size(), 0u) << "a refused run is not on the board";
  EXPECT_EQ(Board(client, 2)["runs"].size(), 0u);
  // The untouched run is taken: the refusals were the changes'.
  EXPECT_EQ(SendRun(client, "HONEST", worst->replay)->status, 201);
}

TEST_P(BoardServer, ARunRecordedWithAnotherSceneFileIsRefused) {
  // The game's own scene with one more line at its end: as good a scene, but not the server's.
  const std::string scene = folder / "other.scene.json";
  WriteFile(scene, ReadFile(PELLMORA_SOURCE_DIR "/scene/pellmora.scene.json") + "\n");
  const RecordedRun run = RecordRun(folder.path.string(), {"--bot", "--frames", "600", "--scene", scene});
  ASSERT_FALSE(run.replay.empty()) << run.summary;
  httplib::Client client = server->Client();
  const httplib::Result r = SendRun(client, "OTHER", run.replay);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 422);
  EXPECT_NE(Json(r).value("reason", "").find("another scene file"), std::string::npos) << r->body;
}

TEST_P(BoardServer, EveryBadRequestIsRefusedAndChangesNothing) {
  httplib::Client client = server->Client();
  const std::string good = BotRuns(folder.path.string()).at(1).front().replay;
  struct Case {
    const char* what;
    std::function<httplib::Result()> send;
    int status;
    const char* reason;
  };
  const std::vector<Case> cases{
      {"no name", [&] { return client.Post("/api/runs", good, "application/octet-stream"); }, 400, "no name"},
      {"a name too short", [&] { return SendRun(client, "AB", good); }, 400, "3 to 12"},
      {"a name too long", [&] { return SendRun(client, "ABCDEFGHIJKLM", good); }, 400, "3 to 12"},
      {"a name with markup", [&] { return SendRun(client, "<B>HI</B>", good); }, 400, "A-Z"},
      {"a name in lower case", [&] { return SendRun(client, "alice", good); }, 400, "A-Z"},
      {"a body past the limit", [&] { return SendRun(client, "BIG", std::string((4u << 20) + 1, 'x')); }, 413, "larger"},
      {"garbage", [&] { return SendRun(client, "JUNK", "this is no replay at all, only words"); }, 422, "not a replay"},
      {"random bytes after the magic",
       [&] {
         std::string junk = "PMREPLAY";
         for (int i = 0; i < 4000; ++i) junk += static_cast<char>((i * 7919) >> 3);
         return SendRun(client, "JUNK", junk);
       },
       422, "not a good replay file"},
      {"an empty body", [&] { return SendRun(client, "EMPTY", ""); }, 400, "no replay"},
      {"another content type", [&] { return client.Post("/api/runs?name=TEXT", good, "text/plain"); }, 415,
       "application/octet-stream"},
      {"a board of no mode", [&] { return client.Get("/api/boards?mode=3"); }, 400, "mode"},
      {"a board without its mode", [&] { return client.Get("/api/boards"); }, 400, "mode"},
      {"a daily board of a day not on the calendar", [&] { return client.Get("/api/boards?mode=0&daily=2027-02-29"); },
       400, "YYYY-MM-DD"},
      {"a daily board of a word", [&] { return client.Get("/api/boards?mode=0&daily=today"); }, 400, "YYYY-MM-DD"},
      {"a daily board without its mode", [&] { return client.Get("/api/boards?daily=2027-01-02"); }, 400, "mode"},
      {"the replay of no run", [&] { return client.Get("/api/runs/999/replay"); }, 404, "no run 999"},
      {"a run id that is no number", [&] { return client.Get("/api/runs/1x/replay"); }, 400, "whole number"},
      {"a path that is none", [&] { return client.Get("/api/nothing"); }, 404, "nothing here"},
  };
  for (const Case& c : cases) {
    const httplib::Result r = c.send();
    ASSERT_TRUE(r) << c.what << ": no answer";
    EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
    EXPECT_NE(Json(r).value("reason", "").find(c.reason), std::string::npos) << c.what << ": " << r->body;
  }
  for (int mode : {0, 1, 2}) EXPECT_EQ(Board(client, mode)["runs"].size(), 0u) << "mode " << mode;
  EXPECT_EQ(client.Get("/api/runs/1/replay")->status, 404) << "nothing was kept";
}

TEST_P(BoardServer, AnAcceptedRunSurvivesAKill9) {
  const RecordedRun& run = BotRuns(folder.path.string()).at(2).back();
  httplib::Client client = server->Client();
  const httplib::Result r = SendRun(client, "KEPT", run.replay);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 201) << r->body;
  const long long id = Json(r)["id"].get<long long>();
  server->Kill9();  // right after the answer: nothing is flushed or closed on the way out
  Start();
  httplib::Client again = server->Client();
  const json board = Board(again, 2);
  ASSERT_EQ(board["runs"].size(), 1u) << board.dump();
  EXPECT_EQ(board["runs"][0]["name"], "KEPT");
  EXPECT_EQ(board["runs"][0]["score"].get<long long>(), run.score);
  EXPECT_EQ(board["runs"][0]["id"].get<long long>(), id);
  const httplib::Result back = again.Get(("/api/runs/" + std::to_string(id) + "/replay").c_str());
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->body == run.replay);
}

// --- Daily runs: the day from the seed the run played, near the server's today, never from the client.

TEST_P(BoardServer, ADailyRunGoesOnItsDaysBoard) {
  const int64_t today = WallClock::Today();
  const std::string dir = folder.path.string();
  struct Sent {
    std::string name;
    int mode;
    std::optional<int64_t> day;  // the daily course it plays, if any
    int frames;
    std::optional<int64_t> board;  // the day's board it should go on, if any
  };
  const std::vector<Sent> sent{
      {"TODAY-A", 0, today, 600, today},          {"TODAY-B", 0, today, 1500, today},
      {"TODAY-C", 0, today, 900, today},          {"TODAY-SHEETS", 1, today, 900, today},
      {"YESTERDAY", 0, today - 1, 900, today - 1}, {"TWO-AGO", 0, today - 2, 900, today - 2},
      {"TOMORROW", 0, today + 1, 900, today + 1},  {"THREE-AGO", 0, today - 3, 900, std::nullopt},
      {"IN-TWO-DAYS", 0, today + 2, 900, std::nullopt}, {"NOT-DAILY", 0, std::nullopt, 900, std::nullopt},
  };
  httplib::Client client = server->Client();
  std::vector<std::pair<long long, std::string>> todays;  // score, name: today's mode 0 board, in order
  for (const Sent& s : sent) {
    std::vector<std::string> flags{"--bot", "--frames", std::to_string(s.frames), "--mode", std::to_string(s.mode)};
    if (s.day) flags.insert(flags.end(), {"--daily", DateText(*s.day)});
    const RecordedRun run = RecordRun(dir, flags);
    ASSERT_FALSE(run.replay.empty()) << s.name << ": " << run.summary;
    // What the client says of the day is none of the server's business.
    const httplib::Result r = SendRun(client, s.name, run.replay, "&daily=" + DateText(today));
    ASSERT_TRUE(r) << s.name;
    ASSERT_EQ(r->status, 201) << s.name << ": " << r->body;
    const json a = Json(r);
    if (s.board) {
      EXPECT_EQ(a["daily"], DateText(*s.board)) << s.name << ": " << r->body;
      EXPECT_GE(a.value("dailyRank", 0), 1) << s.name << ": " << r->body;
    } else {
      EXPECT_TRUE(a["daily"].is_null()) << s.name << ": " << r->body;
    }
    if (s.board == today && s.mode == 0) {
      todays.emplace_back(run.score, s.name);
      std::stable_sort(todays.begin(), todays.end(), [](auto& x, auto& y) { return x.first > y.first; });
      const auto place = std::find(todays.begin(), todays.end(), std::pair{run.score, s.name}) - todays.begin();
      EXPECT_EQ(a["dailyRank"].get<int>(), place + 1) << s.name;
    }
  }
  // A run that went on while midnight passed could land a day off: the cases hold for one day only.
  if (WallClock::Today() != today) GTEST_SKIP() << "midnight (UTC) passed while the runs were sent";

  const json board = DailyBoard(client, 0, today);
  EXPECT_EQ(board["daily"], DateText(today));
  EXPECT_EQ(board["mode"], 0);
  ASSERT_EQ(board["runs"].size(), todays.size()) << board.dump();
  std::set<long long> scores;
  for (std::size_t i = 0; i < todays.size(); ++i) {
    const json& row = board["runs"][i];
    EXPECT_EQ(row["rank"].get<int>(), static_cast<int>(i) + 1);
    EXPECT_EQ(row["name"], todays[i].second);
    EXPECT_EQ(row["score"].get<long long>(), todays[i].first);
    EXPECT_GT(row["id"].get<long long>(), 0);
    EXPECT_EQ(row["date"].get<std::string>().substr(0, 10), DateText(today)) << "the day it was sent";
    scores.insert(todays[i].first);
  }
  EXPECT_GT(scores.size(), 1u) << "the day's runs had different scores to rank";
  EXPECT_EQ(Names(DailyBoard(client, 1, today)), std::vector<std::string>{"TODAY-SHEETS"}) << "each mode a board";
  EXPECT_EQ(Names(DailyBoard(client, 0, today - 1)), std::vector<std::string>{"YESTERDAY"});
  EXPECT_EQ(Names(DailyBoard(client, 0, today - 2)), std::vector<std::string>{"TWO-AGO"});
  EXPECT_EQ(Names(DailyBoard(client, 0, today + 1)), std::vector<std::string>{"TOMORROW"});
  // Too far off: the date's seed plays as any other, on the mode's board only.
  EXPECT_EQ(DailyBoard(client, 0, today - 3)["runs"].size(), 0u);
  EXPECT_EQ(DailyBoard(client, 0, today + 2)["runs"].size(), 0u);
  EXPECT_EQ(DailyBoard(client, 2, today)["runs"].size(), 0u);
  EXPECT_EQ(Board(client, 0)["runs"].size(), sent.size() - 1) << "every run of mode 0 is on the mode's board";
}

// --- The same replay twice.

TEST_P(BoardServer, TheSameReplayTwiceIsRefusedWithTheFirstRunsId) {
  httplib::Client client = server->Client();
  const std::vector<RecordedRun>& runs = BotRuns(folder.path.string()).at(0);
  const httplib::Result first = SendRun(client, "ALICE", runs[0].replay);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 201) << first->body;
  const long long id = Json(first)["id"].get<long long>();
  for (const char* name : {"ALICE", "BOB"}) {
    const httplib::Result again = SendRun(client, name, runs[0].replay);
    ASSERT_TRUE(again) << name;
    EXPECT_EQ(again->status, 409) << name << ": " << again->body;
    const json a = Json(again);
    EXPECT_FALSE(a.value("accepted", true));
    EXPECT_EQ(a.value("id", 0LL), id) << again->body;
    EXPECT_NE(a.value("reason", "").find("sent before"), std::string::npos) << again->body;
  }
  EXPECT_EQ(Names(Board(client, 0)), std::vector<std::string>{"ALICE"});

  // Sent at once from four clients: the four are played together, and one of them is kept.
  const std::string& replay = runs[1].replay;
  std::vector<int> status(4, 0);
  std::vector<long long> ids(4, 0);
  std::vector<std::thread> senders;
  for (int i = 0; i < 4; ++i)
    senders.emplace_back([&, i] {
      httplib::Client c = server->Client();
      if (const httplib::Result r = SendRun(c, "SAME" + std::to_string(i), replay)) {
        status[i] = r->status;
        ids[i] = Json(r).value("id", 0LL);
      }
    });
  for (std::thread& t : senders) t.join();
  EXPECT_EQ(std::count(status.begin(), status.end(), 201), 1) << "201s";
  EXPECT_EQ(std::count(status.begin(), status.end(), 409), 3) << "409s";
  EXPECT_EQ(std::set<long long>(ids.begin(), ids.end()).size(), 1u) << "every answer names the one run kept";
  EXPECT_EQ(Board(client, 0)["runs"].size(), 2u);
}

// A name stays with the install whose key first sent it: another key, or none, is refused and keeps
// nothing; a name nobody took still goes without a key (an older game); a bad key is refused.
TEST_P(BoardServer, ANameStaysWithTheInstallThatTookIt) {
  httplib::Client client = server->Client();
  const std::vector<RecordedRun>& runs = BotRuns(folder.path.string()).at(2);
  const std::string mine(32, 'a'), theirs(32, 'b');
  struct Case {
    const char* what;
    std::string name, query;
    const RecordedRun& run;
    int status;
    const char* reason;
  };
  const Case cases[] = {
      {"the first key takes the name", "KEEPER", "&key=" + mine, runs[0], 201, ""},
      {"the same key sends again", "KEEPER", "&key=" + mine, runs[1], 201, ""},
      {"another key", "KEEPER", "&key=" + theirs, runs[2], 403, "another player's"},
      {"no key", "KEEPER", "", runs[2], 403, "another player's"},
      {"a key too short", "OTHER", "&key=abc", runs[2], 400, "32 lowercase hex"},
      {"a key in capitals", "OTHER", "&key=" + std::string(32, 'A'), runs[2], 400, "32 lowercase hex"},
      {"no key, a name nobody took", "OLDGAME", "", runs[2], 201, ""},
      {"a key after it", "OLDGAME", "&key=" + theirs, runs[3], 201, ""},
  };
  for (const Case& c : cases) {
    const httplib::Result r = SendRun(client, c.name, c.run.replay, c.query);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
    EXPECT_NE(Json(r).value("reason", "").find(c.reason), std::string::npos) << c.what << ": " << r->body;
  }
  EXPECT_EQ(Names(Board(client, 2)).size(), 4u) << Board(client, 2).dump();
  // The key itself is nowhere in the database's file: only its digest.
  if (GetParam() == Backend::Sqlite) {
    for (const std::string& file : {db, db + "-wal"}) EXPECT_EQ(ReadFile(file).find(mine), std::string::npos) << file;
  }
}

// --- A board an older server kept: no day and no digest in its table, and a run in it twice.

// Makes the table as the server before daily boards did, with these runs in it.
void MakeOlderBoard(Backend backend, const std::string& db, const std::vector<NewRun>& runs) {
  constexpr const char* kOldTable =
      " name TEXT NOT NULL, mode INTEGER NOT NULL, score BIGINT NOT NULL, seed BIGINT NOT NULL,"
      " frames BIGINT NOT NULL, created BIGINT NOT NULL, replay ";
  if (backend == Backend::Postgres) {
    pqxx::connection c(db);
    pqxx::work w(c);
    w.exec("DROP TABLE runs");
    w.exec(std::string("CREATE TABLE runs (id BIGSERIAL PRIMARY KEY,") + kOldTable + "BYTEA NOT NULL)");
    w.exec("CREATE INDEX runs_board ON runs (mode, score DESC, id)");
    for (const NewRun& r : runs)
      w.exec_params("INSERT INTO runs (name, mode, score, seed, frames, created, replay) VALUES ($1, $2, $3, $4, $5, $6, $7)",
                    r.name, r.mode, r.score, static_cast<int64_t>(r.seed), static_cast<int64_t>(r.frames), r.date,
                    pqxx::binarystring(r.replay.data(), r.replay.size()));
    w.commit();
    return;
  }
  for (const char* end : {"", "-wal", "-shm"}) fs::remove(db + end);
  sqlite3* s = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &s), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(s, (std::string("CREATE TABLE runs (id INTEGER PRIMARY KEY AUTOINCREMENT,") + kOldTable +
                             "BLOB NOT NULL); CREATE INDEX runs_board ON runs (mode, score DESC, id);").c_str(),
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  for (const NewRun& r : runs) {
    sqlite3_stmt* add = nullptr;
    sqlite3_prepare_v2(s, "INSERT INTO runs (name, mode, score, seed, frames, created, replay) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       -1, &add, nullptr);
    sqlite3_bind_text(add, 1, r.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(add, 2, r.mode);
    sqlite3_bind_int64(add, 3, r.score);
    sqlite3_bind_int64(add, 4, static_cast<sqlite3_int64>(r.seed));
    sqlite3_bind_int64(add, 5, r.frames);
    sqlite3_bind_int64(add, 6, r.date);
    sqlite3_bind_blob(add, 7, r.replay.data(), static_cast<int>(r.replay.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(add), SQLITE_DONE);
    sqlite3_finalize(add);
  }
  sqlite3_close(s);
}

TEST_P(BoardServer, AnOlderServersBoardIsBroughtUpToDate) {
  const int64_t now = WallClock::Now();
  const std::string dir = folder.path.string();
  const RecordedRun daily = RecordRun(dir, {"--bot", "--frames", "900", "--daily", DateText(DayOf(now))});
  const RecordedRun& plain = BotRuns(dir).at(0).back();
  ASSERT_FALSE(daily.replay.empty()) << daily.summary;
  ReadError error;
  const uint64_t dailySeed = ReplayReader::Parse(daily.replay, error)->Header().seed;
  const uint64_t plainSeed = ReplayReader::Parse(plain.replay, error)->Header().seed;
  const std::vector<NewRun> older{
      {"FIRST", 0, plain.score, plainSeed, 2100, now - 60, {}, {}, plain.replay},
      {"AGAIN", 0, plain.score, plainSeed, 2100, now - 50, {}, {}, plain.replay},  // the older server took it twice
      {"DAILY", 0, daily.score, dailySeed, 900, now - 40, {}, {}, daily.replay},
  };
  server.reset();
  MakeOlderBoard(GetParam(), db, older);
  Start();
  httplib::Client client = server->Client();
  // Every run it kept is on the board still, and the daily run on its day's board too.
  std::vector<std::string> names = Names(Board(client, 0));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"AGAIN", "DAILY", "FIRST"}));
  if (WallClock::Today() == DayOf(now)) {
    EXPECT_EQ(Names(DailyBoard(client, 0, DayOf(now))), std::vector<std::string>{"DAILY"});
  }
  // Its replays are known: sent again, each is the first run's.
  for (const auto& [replay, id] : {std::pair{&plain.replay, 1LL}, std::pair{&daily.replay, 3LL}}) {
    const httplib::Result r = SendRun(client, "LATER", *replay);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 409) << r->body;
    EXPECT_EQ(Json(r).value("id", 0LL), id) << r->body;
  }
  // A new run goes on after them; and a server started again finds the file as it left it.
  const httplib::Result fresh = SendRun(client, "FRESH", BotRuns(dir).at(0).front().replay);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->status, 201) << fresh->body;
  EXPECT_EQ(Json(fresh).value("id", 0LL), 4);
  Start();
  httplib::Client again = server->Client();
  EXPECT_EQ(Board(again, 0)["runs"].size(), 4u);
  EXPECT_EQ(SendRun(again, "LATER", plain.replay)->status, 409);
}

INSTANTIATE_TEST_SUITE_P(, BoardServer, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return info.param == Backend::Sqlite ? "sqlite" : "postgres"; });

// --- The limits, on a SQLite file: the rate limits, the workers' limits and their count.

TEST(ServerLimits, AFloodFromOneAddressIsAnswered429) {
  TempFolder folder;
  ServerProcess server({"--db", folder / "runs.sqlite", "--runs-per-minute", "3", "--requests-per-minute", "8"});
  ASSERT_TRUE(server.Listening()) << server.Failed();
  httplib::Client client = server.Client();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SendRun(client, "JUNK", "not a replay")->status, 422) << "run " << i;
  const httplib::Result r = SendRun(client, "JUNK", "not a replay");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 429) << r->body;
  EXPECT_GT(std::atoi(r->get_header_value("Retry-After").c_str()), 0);
  EXPECT_NE(Json(r).value("reason", "").find("too many runs"), std::string::npos) << r->body;
  // Every request counts too: four more reach the limit of eight.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(client.Get("/api/boards?mode=0")->status, 200) << "request " << i;
  const httplib::Result flood = client.Get("/api/boards?mode=0");
  ASSERT_TRUE(flood);
  EXPECT_EQ(flood->status, 429);
  EXPECT_NE(Json(flood).value("reason", "").find("too many requests"), std::string::npos) << flood->body;
}

// A long quiet run (the cube falls at once, the game-over screen stays): played in a few seconds.
const RecordedRun& LongRun(const std::string& dir) {
  static RecordedRun run = RecordRun(dir, {"--frames", "5000000", "--mode", "0"});
  return run;
}

TEST(ServerLimits, AReplayPastTheWorkersLimitsIsCutOffAndRefused) {
  TempFolder folder;
  const RecordedRun& run = LongRun(folder.path.string());
  ASSERT_FALSE(run.replay.empty()) << run.summary;
  struct Case {
    const char* flag;
    const char* reason;
  };
  for (const Case& c : {Case{"--worker-cpu", "s of CPU time"}, Case{"--worker-wall", "took longer than 1 s"}}) {
    ServerProcess server({"--db", folder / (std::string(c.flag + 2) + ".sqlite"), c.flag, "1"});
    ASSERT_TRUE(server.Listening()) << server.Failed();
    httplib::Client client = server.Client();
    const httplib::Result r = SendRun(client, "LONG", run.replay);
    ASSERT_TRUE(r) << c.flag;
    EXPECT_EQ(r->status, 422) << c.flag << ": " << r->body;
    EXPECT_NE(Json(r).value("reason", "").find(c.reason), std::string::npos) << c.flag << ": " << r->body;
    EXPECT_EQ(server.Children(), 0) << c.flag << ": the worker was left running";
    EXPECT_EQ(Board(client, 0)["runs"].size(), 0u);
  }
}

TEST(ServerLimits, AtTheWorkerLimitARunIsAnswered503) {
  TempFolder folder;
  const RecordedRun& run = LongRun(folder.path.string());
  ASSERT_FALSE(run.replay.empty()) << run.summary;
  ServerProcess server({"--db", folder / "runs.sqlite", "--workers", "1"});
  ASSERT_TRUE(server.Listening()) << server.Failed();
  std::atomic<bool> firstDone{false};
  int firstStatus = 0;
  std::string firstBody;
  std::thread sender([&] {
    httplib::Client client = server.Client();
    if (const httplib::Result r = SendRun(client, "LONG", run.replay)) {
      firstStatus = r->status;
      firstBody = r->body;
    }
    firstDone = true;
  });
  // Wait, bounded, until the one worker plays the long run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool working = false;
  while (!(working = server.Children() > 0) && std::chrono::steady_clock::now() < deadline && !firstDone)
    std::this_thread::yield();
  httplib::Client client = server.Client();
  const httplib::Result busy = SendRun(client, "SHORT", BotRuns(folder.path.string()).at(0).front().replay);
  sender.join();
  ASSERT_TRUE(working) << "the long run's worker was never seen";
  ASSERT_TRUE(busy);
  EXPECT_EQ(busy->status, 503) << busy->body;
  EXPECT_GT(std::atoi(busy->get_header_value("Retry-After").c_str()), 0);
  EXPECT_EQ(firstStatus, 201) << "the long run itself is taken: " << firstBody;
}

// --- The page's files and the command line.

TEST(ServerPage, ServesThePageFolderWithItsTypes) {
  TempFolder folder;
  fs::create_directories(folder.path / "page");
  WriteFile(folder / "page/index.html", "<!doctype html><title>Pellmora</title>");
  WriteFile(folder / "page/index.wasm", std::string("\0asm\1\0\0\0", 8));
  WriteFile(folder / "page/index.js", "console.log('plain');");
  // A twin that is not the plain file compressed: the test tells which one came.
  const CommandResult gz = RunCommand({"/bin/sh", "-c", "printf \"console.log('twin');\" | gzip -9n > " + folder / "page/index.js.gz"});
  ASSERT_EQ(gz.status, 0);
  ServerProcess server({"--db", folder / "runs.sqlite", "--page", folder / "page"});
  ASSERT_TRUE(server.Listening()) << server.Failed();
  httplib::Client client = server.Client();
  client.set_decompress(false);
  const httplib::Result html = client.Get("/");
  ASSERT_TRUE(html);
  EXPECT_EQ(html->status, 200);
  EXPECT_EQ(html->get_header_value("Content-Type"), "text/html; charset=utf-8");
  const httplib::Result wasm = client.Get("/index.wasm");
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
  EXPECT_EQ(wasm->body.size(), 8u);
  const httplib::Result plain = client.Get("/index.js");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->body, "console.log('plain');") << "without gzip asked, the plain file";
  const httplib::Result twin = client.Get("/index.js", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(twin);
  EXPECT_EQ(twin->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(twin->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
  EXPECT_EQ(twin->body, ReadFile(folder / "page/index.js.gz")) << "the twin as the build made it, not compressed again";
  EXPECT_EQ(client.Get("/../runs.sqlite")->status, 404);
  EXPECT_EQ(client.Get("/missing.js")->status, 404);
  EXPECT_EQ(client.Get("/api/boards?mode=0")->status, 200) << "the page does not hide the api";
}

TEST(ServerPage, TheWorkerAndThePageAreAskedForAgainThePicturesKept) {
  TempFolder folder;
  fs::create_directories(folder.path / "page");
  for (const char* name : {"index.html", "index.js", "index.wasm", "sw.js", "manifest.json", "icon-192.png"})
    WriteFile(folder / (std::string("page/") + name), std::string("the bytes of ") + name);
  ServerProcess server({"--db", folder / "runs.sqlite", "--page", folder / "page"});
  ASSERT_TRUE(server.Listening()) << server.Failed();
  httplib::Client client = server.Client();
  client.set_decompress(false);
  struct Case {
    const char* path;
    const char* cacheControl;
  };
  for (const Case& c : {Case{"/", "no-cache"}, Case{"/index.html", "no-cache"}, Case{"/sw.js", "no-cache"},
                        Case{"/manifest.json", "no-cache"}, Case{"/index.js", "no-cache"},
                        Case{"/index.wasm", "no-cache"}, Case{"/icon-192.png", "public, max-age=604800"}}) {
    const httplib::Result r = client.Get(c.path);
    ASSERT_TRUE(r) << c.path;
    EXPECT_EQ(r->status, 200) << c.path;
    EXPECT_EQ(r->get_header_value("Cache-Control"), c.cacheControl) << c.path;
    // A browser that asks again with the tag it was given gets no body; with another tag, the file.
    const std::string tag = r->get_header_value("ETag");
    ASSERT_FALSE(tag.empty()) << c.path;
    const httplib::Result again = client.Get(c.path, {{"If-None-Match", tag}});
    ASSERT_TRUE(again) << c.path;
    EXPECT_EQ(again->status, 304) << c.path;
    EXPECT_TRUE(again->body.empty()) << c.path;
    EXPECT_EQ(again->get_header_value("Cache-Control"), c.cacheControl) << c.path;
    const httplib::Result other = client.Get(c.path, {{"If-None-Match", "\"another\", W/\"one\""}});
    ASSERT_TRUE(other) << c.path;
    EXPECT_EQ(other->status, 200) << c.path;
    EXPECT_EQ(other->body, r->body) << c.path;
  }
  // A new build writes the file anew: the tag the browser kept is the old file's.
  const std::string before = client.Get("/index.js")->get_header_value("ETag");
  WriteFile(folder / "page/index.js", "the next build's bytes, longer than the first build's");
  const httplib::Result changed = client.Get("/index.js", {{"If-None-Match", before}});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200);
  EXPECT_NE(changed->get_header_value("ETag"), before);
  // The twin is another body: its tag is not the plain file's.
  const CommandResult gz = RunCommand({"/bin/sh", "-c", "gzip -9nk " + folder / "page/index.js"});
  ASSERT_EQ(gz.status, 0);
  const httplib::Result twin = client.Get("/index.js", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(twin);
  EXPECT_EQ(twin->get_header_value("Content-Encoding"), "gzip");
  EXPECT_NE(twin->get_header_value("ETag"), client.Get("/index.js")->get_header_value("ETag"));
}

// The page as the browser build makes it (PELLMORA_WEB_PAGE: its page folder; ctest's web.served): each
// text and wasm file has its .gz twin, which comes back to a browser that takes gzip, with the file's
// type and its cache header, and is the file compressed.
TEST(ServerPage, TheBuiltPageComesBackGzipWithItsTypesAndCacheHeaders) {
  const char* page = std::getenv("PELLMORA_WEB_PAGE");
  if (!page) GTEST_SKIP() << "no built page: ctest's web.served names one in PELLMORA_WEB_PAGE";
  TempFolder folder;
  ServerProcess server({"--db", folder / "runs.sqlite", "--page", page});
  ASSERT_TRUE(server.Listening()) << server.Failed();
  httplib::Client client = server.Client();
  client.set_decompress(false);
  struct Want {
    const char* name;
    const char* type;
    const char* cacheControl;
    bool gzip;
  };
  const Want wants[] = {
      {"index.html", "text/html; charset=utf-8", "no-cache", true},
      {"index.js", "text/javascript; charset=utf-8", "no-cache", true},
      {"index.wasm", "application/wasm", "no-cache", true},
      {"sw.js", "text/javascript; charset=utf-8", "no-cache", true},
      {"manifest.json", "application/json", "no-cache", true},
      {"icon-192.png", "image/png", "public, max-age=604800", false},
      {"favicon.png", "image/png", "public, max-age=604800", false},
  };
  for (const Want& w : wants) {
    const std::string file = std::string(page) + "/" + w.name;
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_EQ(fs::exists(file + ".gz"), w.gzip) << file << ".gz";
    const httplib::Result r = client.Get(("/" + std::string(w.name)).c_str(), {{"Accept-Encoding", "gzip, deflate, br"}});
    ASSERT_TRUE(r) << w.name;
    EXPECT_EQ(r->status, 200) << w.name;
    EXPECT_EQ(r->get_header_value("Content-Type"), w.type) << w.name;
    EXPECT_EQ(r->get_header_value("Cache-Control"), w.cacheControl) << w.name;
    EXPECT_EQ(r->get_header_value("Vary"), "Accept-Encoding") << w.name;
    if (!w.gzip) {
      EXPECT_EQ(r->body, ReadFile(file)) << w.name;
      continue;
    }
    EXPECT_EQ(r->get_header_value("Content-Encoding"), "gzip") << w.name;
    EXPECT_LT(r->body.size(), fs::file_size(file)) << w.name;
    // The twin is this build's file: unpacked, the file as it is.
    const std::string sent = folder / "sent.gz";
    WriteFile(sent, r->body);
    const CommandResult unpacked = RunCommand({"/bin/sh", "-c", "gzip -dc " + sent});
    EXPECT_EQ(unpacked.status, 0) << w.name;
    EXPECT_TRUE(unpacked.out == ReadFile(file)) << w.name << ": the twin is not the file compressed";
  }
  // The worker keeps the page's own files, not their twins.
  const std::string worker = ReadFile(std::string(page) + "/sw.js");
  EXPECT_EQ(worker.find(".gz"), std::string::npos) << "sw.js lists a .gz twin";
  EXPECT_NE(worker.find("'index.wasm'"), std::string::npos);
}

TEST(ServerCommandLine, APortInUseIsSaid) {
  TempFolder folder;
  ServerProcess first({"--db", folder / "first.sqlite"});
  ASSERT_TRUE(first.Listening()) << first.Failed();
  // Bounded: a second server that took the port as well would listen until it is stopped.
  const CommandResult second = RunCommand({"/bin/sh", "-c", "exec timeout 30 \"$0\" \"$@\" 2>&1", PELLMORA_SERVER_BINARY,
                                           "--port", std::to_string(first.Port()), "--db", folder / "second.sqlite"});
  EXPECT_EQ(second.status, 1) << second.out;
  EXPECT_NE(second.out.find("in use"), std::string::npos) << second.out;
  EXPECT_EQ(first.Client().Get("/api/boards?mode=0")->status, 200) << "the first server still answers";
}

TEST(ServerCommandLine, ABadFlagIsNamedAndExits2) {
  TempFolder folder;
  struct Case {
    std::vector<std::string> flags;
    const char* named;
  };
  const Case cases[] = {
      {{"--prot", "8080"}, "--prot"},
      {{"--port", "http"}, "--port"},
      {{"--port", "70000"}, "--port"},
      {{"--port"}, "--port needs a value"},
      {{"--listen", "localhost"}, "--listen"},
      {{"--workers", "0"}, "--workers"},
      {{"--max-body", "-1"}, "--max-body"},
      {{"--scene", folder / "missing.json"}, "--scene"},
      {{"--page", folder / "missing"}, "--page"},
      {{"--db", folder / "no/such/folder/runs.sqlite"}, "--db"},
      {{"--behind-proxy=yes"}, "--behind-proxy takes no value"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv{"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", PELLMORA_SERVER_BINARY};
    argv.insert(argv.end(), c.flags.begin(), c.flags.end());
    const CommandResult done = RunCommand(argv);
    EXPECT_EQ(done.status, 2) << c.named << ": " << done.out;
    EXPECT_NE(done.out.find(c.named), std::string::npos) << done.out;
  }
}

}  // namespace
}  // namespace Pellmora::Testing

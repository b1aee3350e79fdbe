// The event trace: one JSON object per line, frames in order, and the events agree with the game's own
// rules and with the run's summary.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Pellmora {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Traced {
  // Stays -1 unless the program exits by itself, so a run ended by a signal never passes for
  // status 0.
  int status = -1;
  std::string summary;
  std::vector<Json> events;
};

// Runs the game as a child process through the shell and reads back its trace and output. The
// directory carries the process id, so test processes running side by side don't overwrite each
// other's files; it is removed at the end, so the next call starts with an empty one.
Traced Trace(const std::string& args) {
  fs::path dir = fs::temp_directory_path() / ("pellmora_trace_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path trace = dir / "run.jsonl", out = dir / "out";
  std::string cmd = std::string(PELLMORA_BINARY) + " --headless " + args + " --trace " + trace.string() + " >" +
                    out.string() + " 2>&1";
  int raw = std::system(cmd.c_str());
  Traced t;
  t.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream s(out);
  // Only the first line of output is kept, and stderr goes into the same file, so the summary has
  // to be printed before anything else.
  std::getline(s, t.summary);
  std::ifstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    // With exceptions turned off, a bad line comes back as a discarded value: it fails the test,
    // but the lines after it are still read.
    Json j = Json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
    if (!j.is_discarded()) t.events.push_back(std::move(j));
  }
  fs::remove_all(dir);
  return t;
}

int64_t SummaryValue(const std::string& summary, const std::string& key) {
  // The leading space keeps a key from matching the tail of a longer one, and the 2 added below
  // skips that space and the equals sign: in " score=12" the number starts at 0 + 5 + 2 = 7. A
  // missing key gives -1, which no count of events can equal.
  std::size_t at = summary.find(" " + key + "=");
  if (at == std::string::npos) return -1;
  return std::stoll(summary.substr(at + key.size() + 2));
}

std::vector<Json> Of(const Traced& t, const std::string& event) {
  std::vector<Json> out;
  for (const Json& e : t.events)
    if (e["event"] == event) out.push_back(e);
  return out;
}

void ExpectWellFormed(const Traced& t) {
  ASSERT_FALSE(t.events.empty());
  int64_t last = 0;
  for (const Json& e : t.events) {
    ASSERT_TRUE(e.contains("frame") && e["frame"].is_number_integer()) << e;
    ASSERT_TRUE(e.contains("event") && e["event"].is_string()) << e;
    // Several events may share a frame, so equal numbers pass and only a step backwards fails.
    EXPECT_GE(e["frame"].get<int64_t>(), last) << e;
    last = e["frame"].get<int64_t>();
  }
  EXPECT_EQ(t.events.front()["event"], "scene");
}

TEST(EventTrace, TheCourseColumnsFollowTheirRules) {
  Traced t = Trace("--bot --mode 0 --seed 21 --frames 3000");
  ASSERT_EQ(t.status, 0) << t.summary;
  ExpectWellFormed(t);
  std::vector<Json> columns = Of(t, "column");
  ASSERT_EQ(static_cast<int64_t>(columns.size()), SummaryValue(t.summary, "columns"));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Json& c = columns[i];
    if (i > 0) {
      // Neighbouring columns stand 4 or 5 units apart; the positions went through text and perhaps
      // float, hence the small tolerance.
      double gap = c["x"].get<double>() - columns[i - 1]["x"].get<double>();
      EXPECT_TRUE(std::abs(gap - 4) < 1e-4 || std::abs(gap - 5) < 1e-4) << c;
    }
    EXPECT_GE(c["obstacles"].size(), 1u) << c;
    EXPECT_LE(c["obstacles"].size(), 2u) << c;
    double low = c["band"][0], high = c["band"][1];
    EXPECT_LE(low, high) << c;
    if (!c["pickup"].is_null()) {
      double y = c["pickup"]["y"];
      EXPECT_GE(y, low - 1e-4) << c;
      EXPECT_LE(y, high + 1e-4) << c;
    }
  }
  // What the trace saw adds up to what the run shows.
  int64_t points = 0, coins = 0;
  for (const Json& e : Of(t, "points")) points += e["points"].get<int64_t>();
  for (const Json& e : Of(t, "coins")) coins += e["coins"].get<int64_t>();
  EXPECT_EQ(points, SummaryValue(t.summary, "score"));
  EXPECT_EQ(coins, SummaryValue(t.summary, "coins"));
  EXPECT_EQ(static_cast<int64_t>(Of(t, "death").size()), SummaryValue(t.summary, "deaths"));
  // Every power-up that ends was picked up first, and of the same kind.
  std::multiset<std::string> running;
  // Walks the events in order, keeping the kinds now running. A multiset lets one kind run twice
  // at once, and erasing by iterator ends just one of them, where erasing by key would end both.
  for (const Json& e : t.events) {
    if (e["event"] == "powerup") running.insert(e["kind"].get<std::string>());
    if (e["event"] == "powerup_end") {
      auto it = running.find(e["kind"].get<std::string>());
      ASSERT_NE(it, running.end()) << e;
      running.erase(it);
    }
  }
}

TEST(EventTrace, SheetsAreHitDownToTheirBreak) {
  Traced t = Trace("--bot --mode 1 --seed 1002 --frames 2000");
  ASSERT_EQ(t.status, 0) << t.summary;
  ExpectWellFormed(t);
  std::vector<Json> waves = Of(t, "wave");
  ASSERT_FALSE(waves.empty());
  for (const Json& w : waves) {
    ASSERT_GE(w["sheets"].size(), 1u);
    ASSERT_LE(w["sheets"].size(), 3u);
    // A set drops duplicates, so its size matches the number of sheets only if no two sheets of
    // the wave share a slot.
    std::set<double> slots;
    for (const Json& s : w["sheets"]) {
      slots.insert(s["slot"].get<double>());
      EXPECT_GE(s["posY"].get<double>(), 0.5) << s;
      EXPECT_LE(s["posY"].get<double>(), 4.5) << s;
    }
    EXPECT_EQ(slots.size(), w["sheets"].size()) << w;
  }
  ASSERT_FALSE(Of(t, "hit").empty());
  for (const Json& b : Of(t, "break")) EXPECT_NE(b["target"].get<std::string>().find("Sheet"), std::string::npos);
  EXPECT_EQ(static_cast<int64_t>(Of(t, "break").size()), SummaryValue(t.summary, "sheetsBroken"));
}

TEST(EventTrace, BossesComeWithALevelAndDieAfterTheirHits) {
  Traced t = Trace("--bot --mode 2 --seed 8 --frames 3000");
  ASSERT_EQ(t.status, 0) << t.summary;
  ExpectWellFormed(t);
  std::vector<Json> bosses = Of(t, "boss");
  ASSERT_GE(bosses.size(), 2u);
  // Holds the hit points left to the boss announced last. One that comes with 3 must show hits
  // leaving 2, 1 and 0 before its break; a skipped or doubled hit fails at once, and the next boss
  // event sets the count anew.
  int64_t left = bosses[0]["healPoint"];
  int kills = 0;
  for (const Json& e : t.events) {
    if (e["event"] == "boss") {
      EXPECT_GE(e["level"].get<int>(), 0);
      left = e["healPoint"];
    } else if (e["event"] == "hit") {
      EXPECT_EQ(e["healPoint"].get<int64_t>(), left - 1) << e;
      left = e["healPoint"];
    } else if (e["event"] == "break") {
      EXPECT_EQ(left, 0) << e;
      ++kills;
    }
  }
  EXPECT_EQ(kills, SummaryValue(t.summary, "bossesKilled"));
  EXPECT_FALSE(Of(t, "drop").empty());
}

}  // namespace
}  // namespace Pellmora

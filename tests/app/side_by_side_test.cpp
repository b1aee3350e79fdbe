// Runs side by side in one process: each run owns its engine, its services and the state it keeps over
// a reload, so stepping several runs frame by frame in turn, building one while another plays and
// tearing one down while another goes on, changes none of them. The kept replays check it hash for hash.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/run/runner.h"
#include "app/tools/replay.h"
#include "app/tools/replay_driver.h"
#include "tests/app/game_scene_support.h"

namespace Pellmora::Testing {
namespace {

std::string KeptReplay(int mode) {
  return std::string(PELLMORA_SOURCE_DIR) + "/tests/data/replays/mode" + std::to_string(mode) + ".replay";
}

// A kept replay played on a runner of its own.
struct Playback {
  Playback(const SceneFile& scene, ReplayReader reader) : runner(scene), player(std::move(reader), runner) {}
  Runner runner;
  ReplayPlayer player;  // builds the runner
};

struct Outcome {
  uint32_t frames = 0;
  bool finished = false;
  bool wentAnotherWay = true;
  std::string summary;
};

// One entry of a side-by-side play: the kept replay of `mode`, built once the runs before it in the list
// have stepped `startAfter` rounds.
struct Entry {
  int mode;
  int startAfter = 0;
};

// Steps every started run one frame per round, in the order of the list; a run that is over goes at once.
std::vector<Outcome> PlaySideBySide(const SceneFile& scene, const std::vector<Entry>& entries) {
  std::vector<std::unique_ptr<Playback>> runs(entries.size());
  std::vector<Outcome> outcomes(entries.size());
  std::vector<bool> started(entries.size(), false);
  for (int round = 0;; ++round) {
    bool anyLeft = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (!started[i] && round >= entries[i].startAfter) {
        ReadError error;
        std::optional<ReplayReader> reader = ReplayReader::Load(KeptReplay(entries[i].mode), error);
        if (!reader) {
          ADD_FAILURE() << error.Message();
          return outcomes;
        }
        EXPECT_EQ(reader->Header().stockCap, -1) << "a kept replay plays the scene's own stock";
        runs[i] = std::make_unique<Playback>(scene, std::move(*reader));
        started[i] = true;
      }
      if (!runs[i]) {
        anyLeft = anyLeft || !started[i];
        continue;
      }
      anyLeft = true;
      if (runs[i]->player.StepOne()) continue;
      Outcome& o = outcomes[i];
      o.frames = runs[i]->player.FramesPlayed();
      o.finished = runs[i]->player.Finished();
      o.wentAnotherWay = runs[i]->player.WentAnotherWay();
      o.summary = runs[i]->runner.Summary().Line();
      runs[i].reset();  // torn down while the others play on
    }
    if (!anyLeft) return outcomes;
  }
}

TEST(SideBySide, RunsSteppedInTurnEachPlayHashForHashAsAlone) {
  const SceneFile* scene = GameSceneFile();
  ASSERT_NE(scene, nullptr);
  std::vector<Outcome> alone;
  for (int mode = 0; mode < 3; ++mode) {
    alone.push_back(PlaySideBySide(*scene, {{mode}})[0]);
    ASSERT_TRUE(alone.back().finished && !alone.back().wentAnotherWay) << "mode " << mode << " alone";
  }
  const struct {
    const char* name;
    std::vector<Entry> entries;
  } cases[] = {
      {"the three modes frame by frame", {{0}, {1}, {2}}},
      {"one replay twice", {{1}, {1}}},
      {"the boss mode's replay built while the endless course's plays", {{0}, {2, 700}}},
      {"a course that starts where another has gone far", {{0}, {0, 1500}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Outcome> outcomes = PlaySideBySide(*scene, c.entries);
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      const Outcome& own = outcomes[i];
      const Outcome& lone = alone[static_cast<std::size_t>(c.entries[i].mode)];
      EXPECT_FALSE(own.wentAnotherWay) << "run " << i << ": every stored hash as recorded";
      EXPECT_TRUE(own.finished) << "run " << i;
      EXPECT_EQ(own.frames, lone.frames) << "run " << i;
      EXPECT_EQ(own.summary, lone.summary) << "run " << i;
    }
  }
}

}  // namespace
}  // namespace Pellmora::Testing

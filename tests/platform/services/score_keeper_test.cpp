// The score keeper: the current run's points and the best run of each mode, across resets.
#include "platform/services/score_keeper.h"

#include <gtest/gtest.h>

#include <vector>

namespace Pellmora {
namespace {

class ScoreKeeperTest : public ::testing::Test {
 protected:
  ScoreKeeper keeper;
};

struct RunsCase {
  const char* name;
  int64_t savedBest;
  std::vector<std::vector<int>> runs;  // the points added in each run, a reset between runs
  int64_t lastRun, best;
};

class BestScoreTest : public ScoreKeeperTest, public ::testing::WithParamInterface<RunsCase> {};

TEST_P(BestScoreTest, BestIsTheHighestRunEverAndSurvivesResets) {
  const RunsCase& c = GetParam();
  keeper.SetBest(0, c.savedBest);
  for (const auto& run : c.runs) {
    keeper.Reset();
    for (int p : run) keeper.AddPoints(p);
  }
  EXPECT_EQ(keeper.Current(), c.lastRun);
  EXPECT_EQ(keeper.Best(), c.best);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BestScoreTest,
    ::testing::Values(RunsCase{"OneRun", 0, {{1, 1, 2}}, 4, 4},
                      RunsCase{"BetterRunLater", 0, {{1, 1}, {2, 2, 2}}, 6, 6},
                      RunsCase{"WorseRunLater", 0, {{2, 2, 2}, {1}}, 1, 6},
                      RunsCase{"SavedBestStandsUntilBeaten", 10, {{2, 2, 2}}, 6, 10},
                      RunsCase{"SavedBestBeaten", 10, {{2, 2, 2, 2, 2, 1}}, 11, 11},
                      RunsCase{"EqualToTheBest", 5, {{2, 2, 1}}, 5, 5},
                      RunsCase{"NoPoints", 0, {{}}, 0, 0}),
    [](const ::testing::TestParamInfo<RunsCase>& info) { return std::string(info.param.name); });

// Each mode keeps its own best: a high score in one mode neither shows in nor blocks another.
TEST_F(ScoreKeeperTest, EachModeKeepsItsOwnBest) {
  const struct {
    int mode;
    int points;
  } runs[] = {{2, 40}, {0, 6}, {1, 9}, {0, 4}, {2, 12}, {0, 7}};
  for (const auto& run : runs) {
    keeper.SetMode(run.mode);
    keeper.Reset();
    keeper.AddPoints(run.points);
    EXPECT_EQ(keeper.Best(), keeper.Best(run.mode));
  }
  EXPECT_EQ(keeper.Best(0), 7);
  EXPECT_EQ(keeper.Best(1), 9);
  EXPECT_EQ(keeper.Best(2), 40);
  keeper.SetMode(0);
  EXPECT_EQ(keeper.Best(), 7) << "the shown best is the mode's own";

  // A mode with no best of its own counts points but keeps none, and touches no other mode's.
  for (int outside : {-1, 3}) {
    keeper.SetMode(outside);
    keeper.Reset();
    keeper.AddPoints(100);
    keeper.SetBest(outside, 500);
    EXPECT_EQ(keeper.Current(), 100);
    EXPECT_EQ(keeper.Best(), 0);
  }
  EXPECT_EQ(keeper.Bests(), (std::array<int64_t, ScoreKeeper::kModes>{7, 9, 40}));
}

struct Tally {
  std::vector<int> heard;
  void OnPoints(int p) { heard.push_back(p); }
};

TEST_F(ScoreKeeperTest, EveryAdditionIsAnnouncedWithItsPoints) {
  Tally tally;
  keeper.PointsAdded.Subscribe<&Tally::OnPoints>(&tally);
  keeper.AddPoints(1);
  keeper.AddPoints(2);
  keeper.PointsAdded.Unsubscribe<&Tally::OnPoints>(&tally);
  keeper.AddPoints(2);
  EXPECT_EQ(tally.heard, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace Pellmora

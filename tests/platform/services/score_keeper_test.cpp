// The score keeper: the current run's points and the best run, across resets.
#include "platform/services/score_keeper.h"

#include <gtest/gtest.h>

#include <vector>

namespace Pellmora {
namespace {

class ScoreKeeperTest : public ::testing::Test {
 protected:
  void SetUp() override { ScoreKeeper::Instance().ResetAll(); }
  void TearDown() override { ScoreKeeper::Instance().ResetAll(); }
  ScoreKeeper& keeper = ScoreKeeper::Instance();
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
  keeper.SetBest(c.savedBest);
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

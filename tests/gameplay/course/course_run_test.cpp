#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "tests/gameplay/course/column_survey.h"

namespace Pellmora::Testing {
namespace {

// A long mode-0 run in the real frame loop. The cube rides an endless super chain, dashing from stop
// point to stop point through every column unharmed, so the course is built and cleared for as long as
// the test likes.
class CourseRun : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Start();
    s.Play(0);
  }
  // Once there are two stop points to chain between, the cube goes super for good.
  void StepRiding() {
    PlayerController& cube = s.Cube();
    if (!cube.IsSuper && cube.MileStoneList.size() >= 2) {
      cube.IsSuper = true;
      cube.StepDash = 1 << 30;
    }
    s.Step();
  }

  CourseScene s{3};
};

TEST_F(CourseRun, ColumnsAreBuiltAheadOfTheCubeAndGoBackBehindIt) {
  float lastColumn = RunState::Of(s.engine).mileStones;
  int columns = s.gm->columnsPlaced;
  std::map<std::string, int> mostInPlay;
  std::size_t mostColumns = 0;
  for (int frame = 0; frame < 20000; ++frame) {
    StepRiding();
    PlayerController& cube = s.Cube();
    ASSERT_FALSE(cube.IsDie()) << "frame " << frame;
    if (RunState::Of(s.engine).mileStones != lastColumn) {
      const float gap = RunState::Of(s.engine).mileStones - lastColumn;
      ASSERT_TRUE(gap == 4 || gap == 5) << "frame " << frame << ": " << gap;
      ASSERT_EQ(s.gm->columnsPlaced, columns + 1) << "one column per frame at most, each counted";
      lastColumn = RunState::Of(s.engine).mileStones;
      columns = s.gm->columnsPlaced;
    }
    const float cx = cube.transform().position().x;
    std::map<std::string, int> inPlay;
    std::set<float> columnXs;
    bool bad = false;
    s.pool->ForEachOwned([&](const std::string& type, GameObject* o) {
      if (o->inPoolStock == o->activeInHierarchy()) {
        ADD_FAILURE() << type << " is " << (o->inPoolStock ? "both in stock and in play" : "neither");
        bad = true;
      }
      if (o->inPoolStock) return;
      ++inPlay[type];
      if (type == "Diamond" || type.ends_with("Power")) return;  // pickups go back by their own rules
      const float x = o->transform.position().x;
      columnXs.insert(x);
      if (cx - x > 6.0f || x > RunState::Of(s.engine).mileStones) {
        ADD_FAILURE() << type << " at x = " << x << " with the cube at " << cx << ", last column "
                      << RunState::Of(s.engine).mileStones;
        bad = true;
      }
    });
    ASSERT_FALSE(bad) << "frame " << frame;
    for (auto& [type, n] : inPlay) mostInPlay[type] = std::max(mostInPlay[type], n);
    mostColumns = std::max(mostColumns, columnXs.size());
  }
  EXPECT_GT(s.gm->columnsPlaced, 3000) << "the cube rode through the course";
  EXPECT_LE(mostColumns, 5u) << "columns alive at once";
  for (const char* t : {"Stone", "StoneColumn", "Chain", "FloatStone", "BarGroup"})
    EXPECT_LT(mostInPlay[t], 10) << t << ": the stock of 10 never ran out";
  for (auto& [type, n] : mostInPlay) RecordProperty("most_" + type, n);
  RecordProperty("columns_alive", static_cast<int>(mostColumns));
}

}  // namespace
}  // namespace Pellmora::Testing

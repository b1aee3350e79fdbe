/*
 * Draws thousands of columns from the seeded course generator and holds their pieces, free bands,
 * chains, pickups and random draws against the rules, written out here a second time. The fixture
 * starts a scene and sets the milestone to 0; each column then comes from ColumnSurvey, which
 * moves the milestone on and puts the pieces back in the pool before the next one. What a test
 * reads afterwards is therefore the copied type and position, not the live object. Pickup tests
 * first set the game controller's frequencies or its power-up count, which steer what the next
 * column may hold.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/gameplay/course/column_survey.h"

namespace Pellmora::Testing {
namespace {

// Only for band limits, which are worked out in floats, as in y - 0.7f. Heights and x are compared
// exactly.
constexpr float kEps = 1e-5f;

class CourseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Start();
    s.Step();
    // Set after the step, so the first gap is counted from 0 whatever the step left behind.
    RunState::Of(s.engine).mileStones = 0;
  }
  const std::vector<float>& Table(int d) const { return s.gm->LimitPosyList[static_cast<std::size_t>(d)]; }
  // The index returned also picks the height table, so these names must stay in the order of
  // LimitPosyList. The -1 for another type must not reach Table, where the cast would make it a
  // huge index.
  static int Kind(const std::string& type) {
    const char* names[] = {"Stone", "StoneColumn", "BarGroup", "FloatStone"};
    for (int d = 0; d < 4; ++d)
      if (type == names[d]) return d;
    return -1;
  }
  bool InTable(int d, float y) const {
    for (float v : Table(d))
      if (v == y) return true;
    return false;
  }

  // What every column must look like: its pieces, its band and its chain, case by case.
  void ExpectFollowsTheRules(const Column& c) const {
    SCOPED_TRACE("column at x = " + std::to_string(c.x));
    // The gap is a difference of two floats, yet exact: x is a sum of whole gaps from 0, and even
    // 20000 columns of 5 reach only 100000, far below 2^24, where floats begin to skip whole
    // numbers.
    EXPECT_TRUE(c.gap == 4 || c.gap == 5) << c.gap;
    // A failed ASSERT leaves only this helper, so the calling loop goes on with the next column.
    ASSERT_EQ(static_cast<int>(c.obstacles.size()), c.quantity);
    for (const Piece& p : c.obstacles) {
      EXPECT_EQ(p.at.x, c.x);
      EXPECT_EQ(p.at.z, 0);
    }
    // The survey sorts obstacles lowest first, so the last is the upper one and, in a pair, the
    // first is the lower.
    const Piece& top = c.obstacles.back();
    // The band's limits where no obstacle moves them. A BarGroup at -5 leaves both as they are.
    float expectMin = 0.3f, expectMax = 4.5f;
    bool expectChain = false;
    switch (Classify(c)) {
      case ColumnCase::Stone:
      case ColumnCase::StoneColumn:
      case ColumnCase::BarGroup:
      case ColumnCase::FloatStone: {
        const float y = top.at.y;
        EXPECT_TRUE(InTable(Kind(top.type), y)) << top.type << " at " << y;
        // Above 0 the piece closes the band from above, 0.7 under its height: a Stone at 1.5 gives
        // 0.8. At 0 or below it raises the floor instead: a StoneColumn at -2 gives 2.3, a Stone
        // at 0 gives 1.3.
        if (y > 0) {
          expectMax = y - 0.7f;
          expectChain = top.type == "Stone" || top.type == "StoneColumn";
        } else if (top.type == "StoneColumn") {
          expectMin = y + 4.3f;
        } else if (top.type == "Stone") {
          expectMin = y + 1.3f;
        }
        break;
      }
      case ColumnCase::ColumnAndUpper: {
        const float f = c.obstacles[0].at.y;
        EXPECT_TRUE(f == -2 || f == -1) << f;
        EXPECT_TRUE(top.type == "Stone" || top.type == "StoneColumn") << top.type;
        // The lower column's top is at f + 4. With f = -2 that is 2, so the upper piece starts at
        // 3.5 and the band runs from 2.3 to 2.8: half a unit at its narrowest.
        EXPECT_GE(top.at.y - (f + 4), 1.5f) << "the upper obstacle clears the column's top";
        expectMin = f + 4.3f;
        expectMax = top.at.y - 0.7f;
        expectChain = true;
        break;
      }
      case ColumnCase::StoneAndUpper: {
        EXPECT_EQ(c.obstacles[0].at.y, 0);
        EXPECT_TRUE(top.type == "Stone" || top.type == "StoneColumn") << top.type;
        // The lowest upper piece, at 2.5, leaves a band from 1.3 to 1.8, again half a unit.
        EXPECT_GE(top.at.y, 2.5f);
        expectMin = 1.3f;
        expectMax = top.at.y - 0.7f;
        expectChain = true;
        break;
      }
      case ColumnCase::Unknown:
        ADD_FAILURE() << "no such column: " << c.obstacles.size() << " obstacles, lowest " << c.obstacles[0].type;
        return;
    }
    EXPECT_NEAR(c.minY, expectMin, kEps);
    EXPECT_NEAR(c.maxY, expectMax, kEps);
    // Must stop here on a mismatch, since the chain is read by index next.
    ASSERT_EQ(c.chains.size(), expectChain ? 1u : 0u);
    if (expectChain) {
      EXPECT_EQ(c.chains[0].at, top.at) << "the chain hangs at the upper obstacle";
    }
  }

  CourseScene s{11};
  // Holds a reference to the scene's engine, so it has to be declared after the scene.
  ColumnSurvey survey{s.engine};
};

TEST_F(CourseTest, EveryColumnFollowsItsCase) {
  for (int i = 0; i < 3000; ++i) ExpectFollowsTheRules(survey.Next());
}

// The edge cases named in the rules, found among generated columns.
TEST_F(CourseTest, TheNamedColumnsHaveTheirBands) {
  struct Case {
    std::string type;
    float y;
    float minY, maxY;
    bool chain;
  };
  // In the first row 1.0 - 0.7 meets the floor of 0.3, so the band is a single height. A
  // StoneColumn at 5.5 gives 4.8: the limit replaces the usual 4.5 and is not capped by it.
  const Case cases[] = {
      {"FloatStone", 1.0f, 0.3f, 0.3f, false}, {"Stone", 0.0f, 1.3f, 4.5f, false},
      {"Stone", 1.5f, 0.3f, 0.8f, true},       {"StoneColumn", -2.0f, 2.3f, 4.5f, false},
      {"StoneColumn", 5.5f, 0.3f, 4.8f, true}, {"BarGroup", -5.0f, 0.3f, 4.5f, false},
      {"BarGroup", 5.0f, 0.3f, 4.3f, false},   {"FloatStone", 4.0f, 0.3f, 3.3f, false},
  };
  for (const Case& k : cases) {
    bool found = false;
    // Each search goes on along the same course from where the last one stopped. A column that
    // never turns up fails below instead of passing unnoticed.
    for (int i = 0; i < 5000 && !found; ++i) {
      Column c = survey.Next();
      if (c.obstacles.size() != 1 || c.obstacles[0].type != k.type || c.obstacles[0].at.y != k.y) continue;
      found = true;
      EXPECT_NEAR(c.minY, k.minY, kEps) << k.type << " at " << k.y;
      EXPECT_NEAR(c.maxY, k.maxY, kEps) << k.type << " at " << k.y;
      EXPECT_EQ(c.chains.size(), k.chain ? 1u : 0u) << k.type << " at " << k.y;
    }
    EXPECT_TRUE(found) << k.type << " at " << k.y;
  }
}

// The heights each kind and case can take, exactly: every one of them turns up, and nothing else.
TEST_F(CourseTest, EachCaseUsesExactlyItsHeightSet) {
  std::map<std::string, std::set<float>> seen;
  for (int i = 0; i < 20000; ++i) {
    Column c = survey.Next();
    switch (Classify(c)) {
      case ColumnCase::ColumnAndUpper:
        // The lower column's height is part of the key, because it decides how low the upper piece
        // may come.
        seen["over column " + std::to_string(static_cast<int>(c.obstacles[0].at.y)) + " " + c.obstacles[1].type]
            .insert(c.obstacles[1].at.y);
        break;
      case ColumnCase::StoneAndUpper:
        seen["over stone " + c.obstacles[1].type].insert(c.obstacles[1].at.y);
        break;
      default:
        seen["single " + c.obstacles[0].type].insert(c.obstacles[0].at.y);
    }
  }
  // Each set starts 1.5 above the lower column's top: 2 + 1.5 = 3.5 here, 3 + 1.5 = 4.5 for the
  // next.
  const std::set<float> fromMinus2{3.5f, 4.0f, 4.5f, 5.0f, 5.5f};
  const std::set<float> fromMinus1{4.5f, 5.0f, 5.5f};
  const std::set<float> overStone{2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 5.5f};
  // The single Stone and StoneColumn rows are read from the generator's own tables, so they prove
  // that each entry is used, not what the tables hold. The other rows are spelled out.
  const std::map<std::string, std::set<float>> expected{
      {"single Stone", {Table(0).begin(), Table(0).end()}},
      {"single StoneColumn", {Table(1).begin(), Table(1).end()}},
      {"single BarGroup", {-4.0f, -5.0f, 4.0f, 5.0f}},
      {"single FloatStone", {1.0f, 2.0f, 3.0f, 4.0f}},
      {"over column -2 Stone", fromMinus2},
      {"over column -2 StoneColumn", fromMinus2},
      {"over column -1 Stone", fromMinus1},
      {"over column -1 StoneColumn", fromMinus1},
      {"over stone Stone", overStone},
      {"over stone StoneColumn", overStone},
  };
  EXPECT_EQ(seen, expected);
}

// Shares of the cases over many seeded columns. The tolerance is about five standard deviations.
TEST_F(CourseTest, TheCasesComeInTheirShares) {
  const int n = 20000;
  // One slot for each ColumnCase, Unknown included; it has to grow with the enum.
  std::array<int, 7> count{};
  int gap4 = 0, lowerMinus2 = 0, upperStone = 0, twoObstacles = 0;
  for (int i = 0; i < n; ++i) {
    Column c = survey.Next();
    ColumnCase k = Classify(c);
    ++count[static_cast<std::size_t>(k)];
    gap4 += c.gap == 4;
    if (k == ColumnCase::ColumnAndUpper) lowerMinus2 += c.obstacles[0].at.y == -2;
    if (c.obstacles.size() == 2) {
      ++twoObstacles;
      upperStone += c.obstacles[1].type == "Stone";
    }
  }
  auto share = [&](ColumnCase k) { return count[static_cast<std::size_t>(k)] / double(n); };
  EXPECT_EQ(count[static_cast<std::size_t>(ColumnCase::Unknown)], 0);
  // Half the columns have one obstacle, shared among four kinds: 1/2 * 1/4 = 1/8. The other half
  // splits evenly over two cases, 1/4 each.
  for (ColumnCase k : {ColumnCase::Stone, ColumnCase::StoneColumn, ColumnCase::BarGroup, ColumnCase::FloatStone})
    EXPECT_NEAR(share(k), 1.0 / 8, 0.012) << static_cast<int>(k);
  EXPECT_NEAR(share(ColumnCase::ColumnAndUpper), 1.0 / 4, 0.015);
  EXPECT_NEAR(share(ColumnCase::StoneAndUpper), 1.0 / 4, 0.015);
  EXPECT_NEAR(gap4 / double(n), 0.5, 0.018);
  // Only about 5000 columns count here, so the tolerance is wider than for shares of all 20000.
  EXPECT_NEAR(lowerMinus2 / double(count[static_cast<std::size_t>(ColumnCase::ColumnAndUpper)]), 0.5, 0.035);
  EXPECT_NEAR(upperStone / double(twoObstacles), 0.5, 0.025);
}

// Two generators with the same seed, one replaying the draws in their stated order (a floating stone
// draws its direction when the pool hands it out): every column, and the generator's state after it,
// must agree. A swap of two draws leaves the shares alone but fails here.
TEST_F(CourseTest, TheDrawsComeInTheirOrder) {
  for (int i = 0; i < 2000; ++i) {
    // A copy, taken before the column is made: the replay draws from it without moving the
    // engine's own generator.
    Random r = s.engine.random;
    const int gap = r.Range(4, 6);
    const int quantity = r.Range(1, 3);
    std::string upperType;
    float upperY = 0, lowerY = 0;
    if (quantity == 1) {
      const int d = r.Range(0, 4);
      // The value is thrown away, but the draw must be made, and before the height's, or every
      // later number shifts.
      if (d == 3) r.Range(0, 2);
      upperType = s.gm->NameObjectArray[static_cast<std::size_t>(d)];
      upperY = Table(d)[static_cast<std::size_t>(r.Range(0, static_cast<int>(Table(d).size())))];
    } else if (r.Range(0, 2) == 1) {
      lowerY = static_cast<float>(r.Range(-2, 0));
      const int d = r.Range(0, 2);
      // The first index whose height clears the lower column: 3.5 over -2, 4.5 over -1. The same
      // height stands two places later in the StoneColumn table than in the Stone table.
      const int from = d == 0 ? (lowerY == -2 ? 5 : 7) : (lowerY == -2 ? 7 : 9);
      upperType = s.gm->NameObjectArray[static_cast<std::size_t>(d)];
      upperY = Table(d)[static_cast<std::size_t>(r.Range(from, static_cast<int>(Table(d).size())))];
    } else {
      const int d = r.Range(0, 2);
      upperType = s.gm->NameObjectArray[static_cast<std::size_t>(d)];
      // lowerY stays 0 in this branch, which is the height of the stone on the ground.
      upperY = Table(d)[static_cast<std::size_t>(r.Range(d == 0 ? 3 : 5, static_cast<int>(Table(d).size())))];
    }
    Column c = survey.Next();
    ASSERT_EQ(c.gap, gap) << "column " << i;
    ASSERT_EQ(c.quantity, quantity) << "column " << i;
    ASSERT_EQ(c.obstacles.back().type, upperType) << "column " << i;
    ASSERT_EQ(c.obstacles.back().at.y, upperY) << "column " << i;
    if (quantity == 2) {
      ASSERT_EQ(c.obstacles[0].at.y, lowerY) << "column " << i;
    }
    // Catches a surplus or missing draw even where every value above happens to agree.
    ASSERT_EQ(r.State(), s.engine.random.State()) << "column " << i << " drew more or fewer numbers";
  }
}

TEST_F(CourseTest, ADiamondInATwoObstacleColumnSitsExactlyAtAnEdgeOfTheBand) {
  // Every column gets a diamond, so none is left to a power-up.
  s.gm->coinFrequency = 1;
  int atMin = 0, atMax = 0, single = 0, inside = 0;
  for (int i = 0; i < 4000; ++i) {
    Column c = survey.Next(true);
    ASSERT_EQ(c.pickups.size(), 1u);
    ASSERT_EQ(c.pickups[0].type, "Diamond");
    const Vector3 at = c.pickups[0].at;
    EXPECT_EQ(at.x, c.x);
    EXPECT_EQ(at.z, 0);
    if (c.quantity == 2) {
      EXPECT_TRUE(at.y == c.minY || at.y == c.maxY) << at.y << " in [" << c.minY << ", " << c.maxY << "]";
      atMin += at.y == c.minY;
      atMax += at.y == c.maxY;
    } else {
      ++single;
      EXPECT_GE(at.y, c.minY);
      EXPECT_LE(at.y, c.maxY);
      // Strictly between the limits. A FloatStone at 1 leaves a band of no height, which can never
      // count here, so the test asks for more than half and not for all.
      inside += at.y > c.minY && at.y < c.maxY;
    }
  }
  // About 2000 of the columns have two obstacles; 500 at each edge shows that both are used
  // without fixing their share.
  EXPECT_GT(atMin, 500);
  EXPECT_GT(atMax, 500);
  EXPECT_GT(inside, single / 2) << "a one-obstacle column's diamond lies anywhere in the band";
}

TEST_F(CourseTest, PickupsComeInTheirSharesAndNeverTwoInAColumn) {
  const int n = 20000;
  int diamonds = 0, powers = 0;
  std::map<std::string, int> kinds;
  for (int i = 0; i < n; ++i) {
    s.gm->PowerCount = 0;  // nothing here picks them up or lets them go
    Column c = survey.Next(true);
    ASSERT_LE(c.pickups.size(), 1u);
    if (c.pickups.empty()) continue;
    const Piece& p = c.pickups[0];
    EXPECT_GE(p.at.y, c.minY);
    EXPECT_LE(p.at.y, c.maxY);
    if (p.type == "Diamond") {
      ++diamonds;
    } else {
      ++powers;
      ++kinds[p.type];
      EXPECT_EQ(s.gm->PowerCount, 1) << "counted at once";
    }
  }
  EXPECT_NEAR(diamonds / double(n), 0.1, 0.011);
  // 0.09 fits a chance of 0.1 taken only where no diamond came: 0.9 * 0.1.
  EXPECT_NEAR(powers / double(n), 0.09, 0.011);
  ASSERT_EQ(kinds.size(), 5u);
  // A kind that never came reads as 0 here and fails its share.
  for (const std::string& t : kPowerTypes) EXPECT_NEAR(kinds[t] / double(powers), 0.2, 0.05) << t;
}

TEST_F(CourseTest, NoPowerUpIsPlacedAtTheCap) {
  s.gm->coinFrequency = -1;    // never a diamond
  s.gm->powerUpFrequency = 1;  // always a power-up while there is room
  // Room for exactly one more: the first column takes it, and the fifty after it must stay empty.
  s.gm->PowerCount = s.gm->powerMax - 1;
  Column c = survey.Next(true);
  ASSERT_EQ(c.pickups.size(), 1u);
  EXPECT_EQ(s.gm->PowerCount, s.gm->powerMax);
  for (int i = 0; i < 50; ++i) {
    c = survey.Next(true);
    EXPECT_TRUE(c.pickups.empty());
    EXPECT_EQ(s.gm->PowerCount, s.gm->powerMax);
  }
}

// A pool without stones: those stones are left out, and everything else, the draws included, goes on as
// with a full pool.
TEST(CourseWithoutStones, LeavesThemOutAndGoesOn) {
  const int n = 500;
  std::vector<Column> with;
  std::vector<uint64_t> states;
  {
    // This scene ends with the block, so the pointers in the kept columns must not be followed
    // later; only types, positions and bands are compared.
    CourseScene full{5};
    full.Start();
    full.Step();
    ColumnSurvey survey{full.engine};
    RunState::Of(full.engine).mileStones = 0;
    for (int i = 0; i < n; ++i) {
      with.push_back(survey.Next(true));
      states.push_back(full.engine.random.State());
      full.gm->PowerCount = 0;
    }
  }
  CourseScene lacking{5};
  // Removed before Start, so the pool never has a stone to hand out.
  std::erase_if(lacking.stock, [](const ObjectPool::StockEntry& e) { return e.type == "Stone"; });
  lacking.Start();
  lacking.Step();
  ColumnSurvey survey{lacking.engine};
  RunState::Of(lacking.engine).mileStones = 0;
  int stonesMissing = 0;
  for (int i = 0; i < n; ++i) {
    Column without = survey.Next(true);
    const Column& w = with[static_cast<std::size_t>(i)];
    ASSERT_EQ(without.x, w.x);
    ASSERT_EQ(without.minY, w.minY) << "the band comes from the drawn height";
    ASSERT_EQ(without.maxY, w.maxY);
    ASSERT_EQ(lacking.engine.random.State(), states[static_cast<std::size_t>(i)]) << "the same draws";
    std::size_t stones = 0;
    for (const Piece& p : w.obstacles) stones += p.type == "Stone";
    stonesMissing += static_cast<int>(stones);
    EXPECT_EQ(without.obstacles.size(), w.obstacles.size() - stones);
    // The chain belongs to the upper piece. Where only the lower stone is missing, it still hangs.
    const bool upperIsStone = w.obstacles.back().type == "Stone";
    EXPECT_EQ(without.chains.size(), upperIsStone ? 0u : w.chains.size()) << "no stone, nothing to hang";
    EXPECT_EQ(without.pickups.size(), w.pickups.size());
    if (!without.pickups.empty()) {
      EXPECT_EQ(without.pickups[0].type, w.pickups[0].type);
    }
    lacking.gm->PowerCount = 0;
  }
  // Shows that the comparison met the case at all: with 5/8 of a stone per column on average,
  // about 312 are expected.
  EXPECT_GT(stonesMissing, 100);
}

}  // namespace
}  // namespace Pellmora::Testing

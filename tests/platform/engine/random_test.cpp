// The shared generator: the ends of every range over many draws, and replay from a seed.
#include "platform/engine/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/support/case_name.h"

namespace Pellmora {
namespace {

using Testing::CaseName;

// The widest integer range below holds 1000 values, so each is expected about 200 times. Far fewer
// draws would let a correct generator miss an end by chance.
constexpr int kDraws = 200000;

struct IntRange {
  int a, b;
};

class IntegerRangeTest : public ::testing::TestWithParam<IntRange> {};

// The range is half-open: {-10, -7} may give -10, -9 and -8. For {0, 1} the only value is 0, which
// is both a and b - 1, so one draw sets both flags.
TEST_P(IntegerRangeTest, GivesBothAAndBMinusOneButNeverB) {
  const auto [a, b] = GetParam();
  Random rng(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < kDraws; ++i) {
    int v = rng.Range(a, b);
    ASSERT_GE(v, a);
    ASSERT_LT(v, b);
    sawLow |= v == a;
    sawHigh |= v == b - 1;
  }
  EXPECT_TRUE(sawLow);
  EXPECT_TRUE(sawHigh);
}

INSTANTIATE_TEST_SUITE_P(Ranges, IntegerRangeTest,
                         ::testing::Values(IntRange{0, 1}, IntRange{0, 2}, IntRange{1, 4}, IntRange{-3, 3},
                                           IntRange{-10, -7}, IntRange{0, 1000}),
                         [](const auto& info) { const auto& c = info.param; return CaseName(c.a, "to", c.b); });

TEST(RandomTest, IntegerRangeSpreadsEvenly) {
  Random rng(11);
  int counts[5] = {};
  for (int i = 0; i < kDraws; ++i) ++counts[rng.Range(0, 5)];
  // 40000 draws are expected for each value, give or take 2000, which is many times the spread
  // chance would cause.
  for (int c : counts) EXPECT_NEAR(c, kDraws / 5, kDraws / 100) << "each of five values about a fifth";
}

// With b not above a there is no value to choose, so a comes back as given: 5 for (5, 2), not the
// lower end.
TEST(RandomTest, EmptyOrReversedIntegerRangeGivesA) {
  Random rng(3);
  EXPECT_EQ(rng.Range(4, 4), 4);
  EXPECT_EQ(rng.Range(5, 2), 5);
}

// The width of this range is 2^32 - 1, which does not fit an int. A width that wrapped to -1 would
// look like a reversed range and give INT_MIN each time, so the test asks for both signs.
TEST(RandomTest, IntegerRangeOverTheWholeIntSpanDoesNotOverflow) {
  Random rng(5);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    int v = rng.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

struct FloatRange {
  float a, b;
};

class FloatRangeTest : public ::testing::TestWithParam<FloatRange> {};

TEST_P(FloatRangeTest, StaysInsideBothEndsAndReachesNearEach) {
  const auto [a, b] = GetParam();
  // The case {3, 2} is checked against lo 2 and hi 3.
  const float lo = a < b ? a : b, hi = a < b ? b : a;
  Random rng(13);
  // Each extreme starts at the opposite end, so the draws alone must bring it close to its own.
  float least = hi, most = lo;
  for (int i = 0; i < kDraws; ++i) {
    float v = rng.Range(a, b);
    ASSERT_GE(v, lo);
    ASSERT_LE(v, hi);
    least = v < least ? v : least;
    most = v > most ? v : most;
  }
  // A thousandth of the width is 0.0005 for {100, 100.5}, and about 200 draws should land in a
  // band that wide.
  EXPECT_LT(least - lo, (hi - lo) * 0.001f);
  EXPECT_LT(hi - most, (hi - lo) * 0.001f);
}

INSTANTIATE_TEST_SUITE_P(Ranges, FloatRangeTest,
                         ::testing::Values(FloatRange{0, 1}, FloatRange{-1, 1}, FloatRange{2.5f, 3},
                                           FloatRange{-0.5f, -0.25f}, FloatRange{100, 100.5f},
                                           FloatRange{3, 2}),
                         [](const auto& info) { const auto& c = info.param; return CaseName(c.a, "to", c.b); });  // reversed ends still bound it

TEST(RandomTest, FloatRangeWithEqualEndsGivesThatValue) {
  Random rng(17);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(rng.Range(1.25f, 1.25f), 1.25f);
}

TEST(RandomTest, ValueStaysInZeroToOneWithItsMeanInTheMiddle) {
  Random rng(19);
  double sum = 0;
  for (int i = 0; i < kDraws; ++i) {
    float v = rng.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
}

TEST(RandomTest, InsideUnitSphereStaysInsideAndFillsEveryOctant) {
  Random rng(23);
  int octants[8] = {};
  for (int i = 0; i < kDraws / 10; ++i) {
    Vector3 p = rng.InsideUnitSphere();
    ASSERT_LE(p.SqrMagnitude(), 1.0f);
    // Each sign gives one bit of the index: x adds 1, y adds 2, z adds 4. A point with x and z
    // positive and y negative counts in octant 5.
    ++octants[(p.x > 0) | (p.y > 0) << 1 | (p.z > 0) << 2];
  }
  for (int n : octants) EXPECT_NEAR(n, kDraws / 80, kDraws / 400);
}

TEST(RandomTest, SameSeedReplaysTheSameDrawsAndAnotherSeedDoesNot) {
  // Mixes all three kinds of draw, so a replay covers the conversions as well as the raw numbers.
  auto draws = [](uint64_t seed) {
    Random rng(seed);
    std::vector<float> out;
    for (int i = 0; i < 32; ++i) {
      out.push_back(static_cast<float>(rng.Range(0, 100)));
      out.push_back(rng.Range(-2.0f, 2.0f));
      out.push_back(rng.Value());
    }
    return out;
  };
  EXPECT_EQ(draws(42), draws(42));
  EXPECT_NE(draws(42), draws(43));

  Random reseeded(1);
  reseeded.NextU32();
  reseeded.Seed(42);
  Random fresh(42);
  EXPECT_EQ(reseeded.NextU32(), fresh.NextU32()) << "seeding resets the whole state";
}

TEST(RandomTest, SeedFortyTwoGivesTheDrawsItAlwaysGave) {
  // Pinned once: a change of the algorithm or of a conversion would break every recorded replay.
  Random rng(42);
  // Each expected value depends on the draws before it, so the order of these calls is part of
  // what is pinned.
  EXPECT_EQ(rng.NextU32(), 3413346080u);
  EXPECT_EQ(rng.NextU32(), 3508673569u);
  EXPECT_EQ(rng.Range(0, 100), 82);
  EXPECT_FLOAT_EQ(rng.Range(-2.0f, 2.0f), 0.252305746f);
  EXPECT_FLOAT_EQ(rng.Value(), 0.810134888f);
}

}  // namespace
}  // namespace Pellmora

// Vector helpers: smooth-damp as a critically damped spring, move-toward and clamped lerp.
#include "platform/engine/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "tests/support/case_name.h"

namespace Pellmora {
namespace {

using Testing::CaseName;

constexpr float kTolerance = 1e-5f;

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// Smooth-damp follows a critically damped spring: from rest, after one smooth time it has come
// 1 - 3 e^-2 (59%) of the way, at any frame rate, and the velocity it hands back is how fast it moves.
TEST(SmoothDampTest, ComesMostOfTheWayInItsSmoothTimeAtAnyFrameRate) {
  const float spring = 10 * (1 - 3 * std::exp(-2.0f));
  for (int framesPerSecond : {30, 60, 120}) {
    SCOPED_TRACE(framesPerSecond);
    const float dt = 1.0f / static_cast<float>(framesPerSecond), smoothTime = 0.5f;
    Vector3 velocity, p;
    for (int i = 0; i < framesPerSecond / 2; ++i) {
      const Vector3 before = p, speedBefore = velocity;
      p = SmoothDamp(p, {10, 0, 0}, velocity, smoothTime, -1.0f, dt);
      ASSERT_GT(p.x, before.x);
      ASSERT_LT(p.x, 10.0f);
      // Over the step it moved at about the mean of the speeds it had at the step's two ends.
      const float mean = 0.5f * (speedBefore.x + velocity.x);
      EXPECT_NEAR((p.x - before.x) / dt, mean, 0.1f * mean + 0.05f) << "frame " << i;
    }
    EXPECT_NEAR(p.x, spring, 0.25f);
    EXPECT_EQ(p.y, 0.0f);
  }
}

TEST(SmoothDampTest, MaxSpeedCapsHowFastItMoves) {
  Vector3 velocity, p;
  const float dt = 1.0f / 30;
  for (int i = 0; i < 90; ++i) {
    const Vector3 before = p;
    p = SmoothDamp(p, {100, 0, 0}, velocity, 1.0f, 2.0f, dt);
    ASSERT_GT(p.x, before.x) << "frame " << i;
    ASSERT_LE((p.x - before.x) / dt, 2.0f * 1.01f) << "frame " << i;
  }
  EXPECT_GT(p.x, 2.0f) << "and it does move at about that speed";
}

TEST(SmoothDampTest, NeverOvershootsTheTargetAndThenRests) {
  // A fast start: change = -1, temp = (50 - 2) * 0.1 = 4.8, out = 1 + 3.8e > 1: held at 1, velocity 0.
  Vector3 velocity{50, 0, 0};
  Vector3 p = SmoothDamp({0, 0, 0}, {1, 0, 0}, velocity, 1.0f, -1.0f, 0.1f);
  EXPECT_EQ(p.x, 1.0f);
  EXPECT_EQ(velocity.x, 0.0f);
}

TEST(SmoothDampTest, ZeroDeltaTimeLeavesEverythingAsItWas) {
  Vector3 velocity{3, 0, 0};
  Vector3 p = SmoothDamp({1, 2, 0}, {10, 0, 0}, velocity, 0.3f, -1.0f, 0.0f);
  EXPECT_EQ(p, (Vector3{1, 2, 0}));
  EXPECT_EQ(velocity, (Vector3{3, 0, 0}));
}

TEST(SmoothDampTest, SettlesOnTheTargetOverManyFrames) {
  Vector3 velocity, p{-3, 4, 0};
  for (int i = 0; i < 300; ++i) p = SmoothDamp(p, {2, 1, 0}, velocity, 0.3f, -1.0f, 1.0f / 30.0f);
  ExpectNear(p, {2, 1, 0});
}

struct MoveCase {
  Vector3 from, to;
  float maxDistance;
  Vector3 expected;
};

class MoveTowardsTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTowardsTest, MovesAtMostTheDistanceAndNeverPast) {
  const MoveCase& c = GetParam();
  ExpectNear(MoveTowards(c.from, c.to, c.maxDistance), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveTowardsTest,
                         ::testing::Values(MoveCase{{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
                                           MoveCase{{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},  // half of 5
                                           MoveCase{{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},        // exactly there
                                           MoveCase{{0, 0, 0}, {3, 4, 0}, 100, {3, 4, 0}},      // not past
                                           MoveCase{{1, 1, 0}, {1, 1, 0}, 1, {1, 1, 0}},        // already there
                                           MoveCase{{2, 0, 0}, {-2, 0, 0}, 0, {2, 0, 0}}),
                         [](const auto& info) { const auto& c = info.param; return CaseName("from", c.from, "to", c.to, "by", c.maxDistance); });

struct LerpCase {
  float a, b, t, expected;
};

class LerpTest : public ::testing::TestWithParam<LerpCase> {};

TEST_P(LerpTest, FactorIsClampedToZeroToOne) {
  const LerpCase& c = GetParam();
  EXPECT_FLOAT_EQ(Lerp(c.a, c.b, c.t), c.expected);
  Vector3 v = Lerp(Vector3{c.a, 0, 0}, Vector3{c.b, 2, 0}, c.t);
  EXPECT_FLOAT_EQ(v.x, c.expected);
  EXPECT_FLOAT_EQ(v.y, 2 * Clamp01(c.t));
}

INSTANTIATE_TEST_SUITE_P(Cases, LerpTest,
                         ::testing::Values(LerpCase{0, 10, 0.25f, 2.5f}, LerpCase{0, 10, 0, 0}, LerpCase{0, 10, 1, 10},
                                           LerpCase{0, 10, -0.5f, 0}, LerpCase{0, 10, 1.5f, 10},
                                           LerpCase{4, -4, 0.5f, 0}),
                         [](const auto& info) { const auto& c = info.param; return CaseName(c.a, "to", c.b, "at", c.t); });

struct RotateCase {
  Vector3 v, euler, expected;
};

class RotateByEulerTest : public ::testing::TestWithParam<RotateCase> {};

TEST_P(RotateByEulerTest, TurnsAboutZThenXThenY) {
  const RotateCase& c = GetParam();
  ExpectNear(RotateByEuler(c.v, c.euler), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RotateByEulerTest,
                         ::testing::Values(RotateCase{{1, 0, 0}, {0, 0, 90}, {0, 1, 0}},
                                           RotateCase{{1, 0, 0}, {0, 0, 180}, {-1, 0, 0}},
                                           RotateCase{{0, 1, 0}, {0, 0, -90}, {1, 0, 0}},
                                           RotateCase{{0, 1, 0}, {90, 0, 0}, {0, 0, 1}},
                                           RotateCase{{1, 0, 0}, {0, 90, 0}, {0, 0, -1}},
                                           RotateCase{{1, 0, 0}, {90, 0, 90}, {0, 0, 1}}),
                         [](const auto& info) { const auto& c = info.param; return CaseName(c.v, "by", c.euler); });  // z first, then x

// Whole quarter turns, in either direction and past a full turn, are exact: a bar turned 90 degrees
// moves straight along its new axis, with no stray -4e-8 from a rounded pi.
struct QuarterTurnCase {
  float degrees, sine, cosine;
};

class SineCosineQuarterTurnTest : public ::testing::TestWithParam<QuarterTurnCase> {};

TEST_P(SineCosineQuarterTurnTest, IsExact) {
  const QuarterTurnCase& c = GetParam();
  SineCosine sc = SineCosineOfDegrees(c.degrees);
  EXPECT_EQ(sc.sine, c.sine);
  EXPECT_EQ(sc.cosine, c.cosine);
}

INSTANTIATE_TEST_SUITE_P(Cases, SineCosineQuarterTurnTest,
                         ::testing::Values(QuarterTurnCase{0, 0, 1}, QuarterTurnCase{90, 1, 0},
                                           QuarterTurnCase{180, 0, -1}, QuarterTurnCase{270, -1, 0},
                                           QuarterTurnCase{-90, -1, 0}, QuarterTurnCase{360, 0, 1},
                                           QuarterTurnCase{-450, -1, 0}, QuarterTurnCase{7200, 0, 1}),
                         [](const auto& info) { return CaseName(info.param.degrees, "degrees"); });

// Across many turns, in steps that hit the quarter-turn edges and the 45-degree seams between them,
// within a float's last bit of the double-precision library value (give or take the library's own error
// from a rounded pi, which is what leaves cos(90 degrees) at 6e-17 there and not at 0).
TEST(SineCosineOfDegrees, WithinOneFloatStepOfTheLibrary) {
  for (int i = -40000; i <= 40000; ++i) {
    float degrees = static_cast<float>(i) * 0.125f + (i % 7 == 0 ? 0.0001f : 0.0f);
    double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    auto sine = static_cast<float>(std::sin(radians)), cosine = static_cast<float>(std::cos(radians));
    SineCosine sc = SineCosineOfDegrees(degrees);
    auto step = [](float v) { return std::nextafter(std::fabs(v), 2.0f) - std::fabs(v) + 1e-13f; };
    ASSERT_LE(std::fabs(sc.sine - sine), step(sine)) << degrees;
    ASSERT_LE(std::fabs(sc.cosine - cosine), step(cosine)) << degrees;
  }
}

TEST(SineCosineOfDegrees, NotANumberForNoAngle) {
  for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()}) {
    SineCosine sc = SineCosineOfDegrees(bad);
    EXPECT_TRUE(std::isnan(sc.sine) && std::isnan(sc.cosine)) << bad;
  }
}

}  // namespace
}  // namespace Pellmora

#include "app/front/session/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Pellmora {
namespace {

constexpr double kStep = 1.0 / 30.0;

struct PacerCase {
  const char* name;
  std::vector<double> realSeconds;  // fed one after another
  std::vector<int> steps;           // steps each one gives
  double lostSteps = 0;             // steps' worth of time dropped over them all
};

class FramePacerTable : public ::testing::TestWithParam<PacerCase> {};

TEST_P(FramePacerTable, StepsFollowRealTime) {
  FramePacer pacer(kStep);
  const PacerCase& c = GetParam();
  for (std::size_t i = 0; i < c.realSeconds.size(); ++i)
    EXPECT_EQ(pacer.Advance(c.realSeconds[i]), c.steps[i]) << "feed " << i;
  EXPECT_NEAR(pacer.LostSteps(), c.lostSteps, 1e-6) << "the dropped frames the window reports";
}

INSTANTIATE_TEST_SUITE_P(
    Pacing, FramePacerTable,
    ::testing::Values(
        // A 60 Hz display: one step every second frame, whatever the display does.
        PacerCase{"sixty_hertz", {1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60}, {0, 1, 0, 1}},
        // Fractions carry over from frame to frame.
        PacerCase{"fractions_carry", {0.02, 0.02, 0.02}, {0, 1, 0}},
        PacerCase{"three_steps_at_once", {0.1 + 1e-9}, {3}},
        // A two-second stall is cut to 250 ms, and at most five steps run; the rest is dropped, not
        // carried into a burst on the next frame.
        // Lost: the 1.75 s cut off, then two of the 7.5 steps in the 250 ms left (half a step carries).
        PacerCase{"stall_is_cut", {2.0, 0.0, 0.0}, {5, 0, 0}, 1.75 / kStep + 2},
        // Six steps due at once: five run, the sixth is dropped, the fraction carries.
        PacerCase{"burst_beyond_five_steps", {6.5 * kStep, 0.6 * kStep}, {5, 1}, 1},
        PacerCase{"bad_time_counts_as_none", {-1.0, std::nan(""), 0.0}, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<PacerCase>& info) { return info.param.name; });

TEST(FramePacer, ResetForgetsGatheredTime) {
  FramePacer pacer(kStep);
  EXPECT_EQ(pacer.Advance(0.03), 0);
  pacer.Reset();
  EXPECT_EQ(pacer.Advance(0.01), 0);  // 0.04 would have stepped
  EXPECT_NEAR(pacer.UntilNextStep(), kStep - 0.01, 1e-9);
}

TEST(FramePacer, GameSpeedDoesNotDependOnTheDisplay) {
  // Ten real seconds give 300 steps at 144 Hz and at 24 Hz alike.
  for (double hz : {144.0, 60.0, 24.0}) {
    FramePacer pacer(kStep);
    int steps = 0;
    for (int i = 0; i < static_cast<int>(10 * hz); ++i) steps += pacer.Advance(1.0 / hz);
    EXPECT_NEAR(steps, 300, 1) << hz << " Hz";
  }
}

}  // namespace
}  // namespace Pellmora

/*
 * Checks that DemoWindowIn finds the largest window of a view's shape clear of taken boxes and
 * screen edges, or none. Fixed screens check sizes worked out by hand; random ones check clearance
 * alone. Both use Meets with a margin 0.01 under the real 12, so that rounding cannot fail an
 * exact fit.
 */
#include "app/front/screens/demo_window.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace Pellmora {
namespace {

// Grows b by the margin on each side. The comparisons are strict, so boxes exactly the margin
// apart do not meet.
bool Meets(const RectF& a, const RectF& b, float margin) {
  return a.x < b.x + b.w + margin && b.x - margin < a.x + a.w && a.y < b.y + b.h + margin && b.y - margin < a.y + a.h;
}

TEST(DemoWindow, TakesTheLargestRoomInTheViewsShape) {
  struct Case {
    const char* what;
    std::vector<RectF> taken;
    float minScale;
    bool found;
    RectF window;  // when found
  };
  // The first window is 720 - 2 * 12 = 696 high, so 696 * 16 / 9 = 1237.33 wide. The last case
  // leaves 80 rows, 56 within the margins: a scale of 0.08, under the 0.14 asked for.
  const Case cases[] = {
      {"an empty screen: the view, inside the margins", {}, 0.1f, true, {21.33f, 12, 1237.33f, 696}},
      {"a band across the middle: the larger half", {{0, 200, 1280, 100}}, 0.1f, true, {}},
      {"a column down the middle: the view's shape beside it", {{500, 0, 100, 720}}, 0.1f, true, {}},
      {"no room left", {{0, 0, 1280, 720}}, 0.01f, false, {}},
      {"room, but too small to read", {{0, 0, 1280, 640}}, 0.14f, false, {}},
  };
  for (const Case& c : cases) {
    const auto w = DemoWindowIn(c.taken.data(), c.taken.size(), 1280, 720, 1280, 720, 12, c.minScale);
    ASSERT_EQ(w.has_value(), c.found) << c.what;
    if (!w) continue;
    EXPECT_NEAR(w->w / w->h, 1280.0f / 720, 0.01f) << c.what << ": the view whole, only smaller";
    for (const RectF& t : c.taken) EXPECT_FALSE(Meets(*w, t, 12 - 0.01f)) << c.what;
    if (c.window.w > 0) {
      EXPECT_NEAR(w->x, c.window.x, 0.5f) << c.what;
      EXPECT_NEAR(w->w, c.window.w, 0.5f) << c.what;
      EXPECT_NEAR(w->h, c.window.h, 0.5f) << c.what;
    }
  }
  // The band at 200-300 leaves 0-200 above (188 high within the margins) and 300-720 below (408): below.
  const RectF band{0, 200, 1280, 100};
  const auto below = DemoWindowIn(&band, 1, 1280, 720, 1280, 720, 12, 0.1f);
  ASSERT_TRUE(below);
  // The band's end at 300 plus the margin gives 312; from there to 708 is 396.
  EXPECT_GE(below->y, 312 - 0.01f);
  EXPECT_NEAR(below->h, 720 - 12 - 312, 0.5f);
}

// Screens strewn with boxes: whatever is found keeps clear of every box and of the screen's edges.
TEST(DemoWindow, NeverMeetsATakenBoxOnAnyScreen) {
  std::mt19937 rng(20270102);
  std::uniform_real_distribution<float> unit(0, 1);
  int found = 0;
  for (int round = 0; round < 400; ++round) {
    const float width = 320 + 1600 * unit(rng), height = 320 + 1600 * unit(rng);
    std::vector<RectF> taken(static_cast<std::size_t>(rng() % 30));
    for (RectF& r : taken) r = {unit(rng) * width, unit(rng) * height, 20 + unit(rng) * 300, 20 + unit(rng) * 120};
    const auto w = DemoWindowIn(taken.data(), taken.size(), width, height, 1280, 720, 12, 0.05f);
    if (!w) continue;
    ++found;
    EXPECT_GE(w->x, 12 - 0.01f);
    EXPECT_GE(w->y, 12 - 0.01f);
    EXPECT_LE(w->x + w->w, width - 12 + 0.01f);
    EXPECT_LE(w->y + w->h, height - 12 + 0.01f);
    for (const RectF& t : taken) EXPECT_FALSE(Meets(*w, t, 12 - 0.01f)) << "round " << round;
  }
  // Rounds without a window are skipped above, so a search that never found one would pass but for
  // this count.
  EXPECT_GT(found, 100) << "most strewn screens leave some room";
}

}  // namespace
}  // namespace Pellmora

// The picture for a screen of any shape (app/front/draw/stage.h): it covers the screen, the world's view
// keeps its size in the middle, and the interface's points are never too small for a finger where the
// screen leaves room for it. And the text that wraps to fit a narrow screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/front/draw/bitmap_font.h"
#include "app/front/draw/stage.h"

namespace Pellmora {
namespace {

struct Shape {
  const char* what;
  float pixelsW, pixelsH, cssW;  // the target's pixels, and its CSS pixels across
  bool phone;                    // a finger's sizes must hold
};

TEST(Stage, ThePictureCoversEveryShapeAroundTheWorldsWholeView) {
  const Shape shapes[] = {
      {"9:21 upright, three pixels a point", 1080, 2520, 360, true},
      {"a phone upright", 1170, 2532, 390, true},
      {"a small phone upright", 1080, 1920, 360, true},
      {"a phone across", 2532, 1170, 844, true},
      {"a tablet upright", 1536, 2048, 768, false},
      {"16:9, the world's own", 1280, 720, 1280, false},
      {"21:9 across", 2520, 1080, 2520, false},
      {"the smallest window", 320, 180, 320, false},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.what);
    const Stage st = Stage::For(s.pixelsW, s.pixelsH, s.cssW);
    // The same shape as the target, scaled the same way across and down: no bars.
    EXPECT_NEAR(st.width * st.targetPerLogical, s.pixelsW, 0.01);
    EXPECT_NEAR(st.height * st.targetPerLogical, s.pixelsH, 0.01);
    // The world's view whole, at its own size, in the middle, and inside the picture.
    EXPECT_EQ(st.band.w, LogicalSize::kWidth);
    EXPECT_EQ(st.band.h, LogicalSize::kHeight);
    EXPECT_GE(st.band.x, 0);
    EXPECT_GE(st.band.y, 0);
    EXPECT_FLOAT_EQ(st.band.x * 2 + st.band.w, st.width);
    EXPECT_FLOAT_EQ(st.band.y * 2 + st.band.h, st.height);
    EXPECT_TRUE(st.band.x == 0 || st.band.y == 0) << "the picture grows one way only";
    // The interface: never smaller than logical pixels; at least 400 points either way.
    EXPECT_GE(st.uiScale, 1);
    EXPECT_GE(st.PointsWide(), Stage::kMinPoints - 0.01f);
    EXPECT_GE(st.PointsHigh(), Stage::kMinPoints - 0.01f);
    const float cssPerPoint = st.uiScale * st.cssPerLogical;
    if (s.phone) {
      EXPECT_GE(cssPerPoint, Stage::kMinCssPerPoint - 1e-4f) << "a point on a phone";
    }
    // Rounded for SDL: whole logical pixels, within one of the exact picture.
    const Stage r = st.Rounded();
    EXPECT_EQ(r.width, std::round(r.width));
    EXPECT_EQ(r.height, std::round(r.height));
    EXPECT_LE(std::fabs(r.width - st.width), 0.5f);
    EXPECT_LE(std::fabs(r.height - st.height), 0.5f);
  }
  // The world's own shape at its own size is the picture of before: nothing around it, nothing scaled.
  const Stage own = Stage::For(1280, 720, 1280);
  EXPECT_EQ(own.width, 1280);
  EXPECT_EQ(own.height, 720);
  EXPECT_EQ(own.uiScale, 1);
}

TEST(Stage, APointTakesTheScreensCssPixelsNotItsDevicePixels) {
  // The same phone at one and at three device pixels a CSS pixel: the same interface, in points.
  const Stage one = Stage::For(390, 844, 390), three = Stage::For(1170, 2532, 390);
  EXPECT_FLOAT_EQ(one.width, three.width);
  EXPECT_FLOAT_EQ(one.uiScale, three.uiScale);
  EXPECT_FLOAT_EQ(three.targetPerLogical, 3 * one.targetPerLogical);
}

// The lines of `text` as DrawWrapped breaks them, read back from the text boxes it notes.
std::vector<float> LineWidths(std::string_view text, float pixel, float maxWidth, float& height) {
  Canvas canvas;
  canvas.KeepTextBoxes(true);
  height = BitmapFont::DrawWrapped(canvas, text, 500, 0, pixel, maxWidth, Rgba{});
  std::vector<float> widths;
  for (const RectF& box : canvas.TextBoxes()) widths.push_back(box.w);
  return widths;
}

TEST(BitmapFontWrap, LinesBreakBetweenWordsWithinTheWidth) {
  struct Case {
    const char* what;
    const char* text;
    float maxWidth;
    std::size_t lines;
    bool firstTooWide = false;  // its first word alone is wider than the width
  };
  const Case cases[] = {
      {"fits on one line", "TAP TO DASH", 1000, 1},
      {"two lines", "TAP OR SPACE TO DASH RIGHT - MISS THE STONES", 400, 2},
      {"a word per line", "AAAA BBBB CCCC", BitmapFont::Width("AAAA", 2) + 1, 3},
      {"a word wider than the width stands alone", "AAAAAAAAAA B", BitmapFont::Width("AAAA", 2), 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float height = 0;
    const std::vector<float> widths = LineWidths(c.text, 2, c.maxWidth, height);
    ASSERT_EQ(widths.size(), c.lines);
    float letters = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
      if (i > 0 || !c.firstTooWide) {
        EXPECT_LE(widths[i], c.maxWidth) << "line " << i;
      }
      letters += (widths[i] / 2 + 1) / BitmapFont::kAdvance;
    }
    // Every letter drawn once, the spaces between lines left out.
    EXPECT_FLOAT_EQ(letters + static_cast<float>(c.lines - 1), static_cast<float>(std::string(c.text).size()));
    EXPECT_FLOAT_EQ(height, BitmapFont::WrappedHeight(c.text, 2, c.maxWidth));
  }
}

}  // namespace
}  // namespace Pellmora

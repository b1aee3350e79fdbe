// The picture for a window of any shape: covered, laid out for it, after a resize and full screen.
#include "tests/window/window_test_support.h"

namespace Pellmora {
namespace {

// Resized small, then full screen and back: every drawn frame covers the render target, the picture
// made for its shape, so the HUD in its corners stays in view and no bars are left.
TEST_F(WindowAppTest, AfterAResizeAndF11TheWholePictureFitsTheWindow) {
  Open();
  Press("Mode1Btn");
  SDL_Window* window = app->Shell().Window();
  SDL_Renderer* renderer = app->Shell().Renderer();
  SDL_SetWindowSize(window, 800, 600);
  app->PumpEvents();
  for (int round = 0; round < 3; ++round) {
    if (round > 0) {
      Key(SDLK_F11);
      app->PumpEvents();
    }
    Frames(2);
    app->Draw();
    int w = 0, h = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(renderer, &w, &h), 0);
    const SDL_Rect shown = app->Shell().Presented();
    EXPECT_GE(shown.x, 0) << "round " << round;
    EXPECT_GE(shown.y, 0) << "round " << round;
    EXPECT_LE(shown.x + shown.w, w + 1) << "round " << round << ": output " << w << "x" << h;
    EXPECT_LE(shown.y + shown.h, h + 1) << "round " << round << ": output " << w << "x" << h;
    EXPECT_GE(shown.w, w - 2) << "round " << round << ": as wide as the window";
    EXPECT_GE(shown.h, h - 2) << "round " << round << ": as tall as the window";
  }
}

// A window of any shape, from a phone's upright one to 21:9 across: the picture covers it, made for its
// shape; no control goes past it or over another; at a phone's size (in the window's points) every
// control is at least 44x44 and every text 12 tall, on the start screen, in each mode, paused and on
// the game-over screen; and in play a touch anywhere but the pause button dashes.
TEST_F(WindowAppTest, AWindowOfAnyShapeIsCoveredAndLaidOutForIt) {
  struct Shape {
    int w, h;
    bool phone;
  };
  Open();
  Canvas& canvas = app->Shell().GetCanvas();
  for (Shape shape : {Shape{390, 844, true}, Shape{360, 640, true}, Shape{844, 390, true}, Shape{768, 1024, false},
                      Shape{1280, 720, false}, Shape{2520, 1080, false}, Shape{320, 180, false}}) {
    SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
    Resize(shape.w, shape.h);
    auto holds = [&](const std::string& screen) {
      SCOPED_TRACE(screen);
      canvas.KeepTextBoxes(true);
      app->Draw();
      const Stage& stage = app->Front().GetStage();
      int w = 0, h = 0;
      ASSERT_EQ(SDL_GetRendererOutputSize(app->Shell().Renderer(), &w, &h), 0);
      ASSERT_EQ(w, shape.w);
      const SDL_Rect shown = app->Shell().Presented();
      EXPECT_GE(shown.w, w * 0.98) << "no bar wider than 2% at the sides";
      EXPECT_GE(shown.h, h * 0.98) << "no bar taller than 2% above or below";
      const float points = stage.cssPerLogical;  // the window's points per logical pixel
      const auto controls = app->Front().ControlBoxes();
      EXPECT_FALSE(controls.empty() && screen != "play");
      for (std::size_t i = 0; i < controls.size(); ++i) {
        const RectF& b = controls[i].box;
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= stage.width + 0.5f && b.y + b.h <= stage.height + 0.5f)
            << controls[i].name << " goes past the picture";
        if (shape.phone) {
          EXPECT_TRUE(b.w * points >= 44 && b.h * points >= 44)
              << controls[i].name << " is " << b.w * points << "x" << b.h * points << " points";
        }
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
          const RectF& o = controls[j].box;
          EXPECT_FALSE(b.x < o.x + o.w && o.x < b.x + b.w && b.y < o.y + o.h && o.y < b.y + b.h)
              << controls[i].name << " covers " << controls[j].name;
        }
      }
      EXPECT_FALSE(canvas.TextBoxes().empty());
      // No text over another, but for its own drop shadow (the same size, a little off).
      const auto& texts = canvas.TextBoxes();
      for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
          const RectF &a = texts[i], &b = texts[j];
          const bool shadow = std::fabs(a.w - b.w) < 0.5f && std::fabs(a.h - b.h) < 0.5f &&
                              std::fabs(a.x - b.x) < a.h / 2 && std::fabs(a.y - b.y) < a.h / 2;
          EXPECT_FALSE(!shadow && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
              << "texts at " << a.x << "," << a.y << " " << a.w << "x" << a.h << " and " << b.x << "," << b.y << " " << b.w << "x" << b.h;
        }
      if (shape.phone) {
        for (const RectF& t : canvas.TextBoxes()) EXPECT_GE(t.h * points, 12) << "a text at " << t.x << "," << t.y;
      }
      canvas.KeepTextBoxes(false);
    };
    ASSERT_TRUE(app->Front().Screens().OnStartScreen());
    holds("start");
    // The day's course on, with its date and the day's bests, and a gift's wait on its button.
    Press("DailyBtn");
    ASSERT_EQ(std::string(app->Front().Screens().FindButton("DailyBtn")->label), "DAILY ON");
    if (app->Front().Screens().FindButton("ExtraCoinBtn1")) Press("ExtraCoinBtn1");
    holds("start, daily, a gift waiting");
    Press("DailyBtn");
    ASSERT_EQ(std::string(app->Front().Screens().FindButton("DailyBtn")->label), "DAILY");
    for (const char* mode : {"Mode1Btn", "Mode2Btn", "Mode3Btn"}) {
      Press(mode);
      Frames(10);
      holds(std::string("play ") + mode);
      if (std::string_view(mode) == "Mode1Btn") {
        const Stage& stage = app->Front().GetStage();
        const auto pause = app->Front().ButtonCentre("PauseBtn");
        ASSERT_TRUE(pause);
        for (float fy : {0.03f, 0.3f, 0.5f, 0.7f, 0.97f})
          for (float fx : {0.03f, 0.5f, 0.97f}) {
            const auto controls = app->Front().ControlBoxes();
            const RectF& p = controls.back().box;  // the pause button
            const float x = fx * stage.width, y = fy * stage.height;
            if (x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h) continue;
            const int64_t before = app->Front().Session().DashTaps();
            Touch(fx, fy);
            app->Tick(0);
            EXPECT_EQ(app->Front().Session().DashTaps(), before + 1) << "a touch at " << fx << "," << fy;
            EXPECT_FALSE(app->Front().Screens().Paused());
          }
      }
      Press("PauseBtn");
      ASSERT_TRUE(app->Front().Screens().Paused());
      holds(std::string("paused ") + mode);
      Press("HomeBtn");
      Frames(2);
      ASSERT_TRUE(app->Front().Screens().OnStartScreen());
    }
    Press("Mode2Btn");
    Frames(5);
    ReachGameOver();
    Frames(5);
    holds("game over");
    Press("HomeBtn");
    Frames(2);
  }
}

}  // namespace
}  // namespace Pellmora

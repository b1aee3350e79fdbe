// A death on screen: its flash, its shake and what killed, and none of it with reduced motion.
#include "tests/window/window_test_support.h"

namespace Pellmora {
namespace {

TEST(DeathCause, AnObstacleIsNamedByItsTypeAndWhereItStands) {
  struct Case {
    const char* name;
    float x;
    GameMode mode;
    DeathCause want;
  };
  const float edge = 7.4f;
  using enum GameMode;
  for (Case c : {Case{"Gear", 3, Sheets, DeathCause::Gear}, Case{"Stone", 3, Course, DeathCause::Stone},
                 Case{"FloatStone", 3, Course, DeathCause::Stone}, Case{"StoneBar", 3, Course, DeathCause::Stone},
                 Case{"StoneColumn", 3, Course, DeathCause::Stone}, Case{"StoneColumn", edge + 0.2f, Sheets, DeathCause::Wall},
                 Case{"StoneColumn", edge + 0.2f, Boss, DeathCause::Wall},
                 // the endless course has no wall: a column beyond the edge is one still coming in
                 Case{"StoneColumn", edge + 0.2f, Course, DeathCause::Stone}, Case{"Gear", edge + 0.2f, Sheets, DeathCause::Gear}})
    EXPECT_EQ(CauseOf(c.name, c.x, edge, c.mode), c.want)
        << c.name << " at " << c.x << " in mode " << static_cast<int>(c.mode);
}

// Brightness summed over a coarse grid, for the flash.
int64_t Brightness(SDL_Surface* s) {
  int64_t sum = 0;
  for (int y = 0; y < s->h; y += 8)
    for (int x = 0; x < s->w; x += 8) {
      SDL_Color c = PixelAt(s, x, y);
      sum += c.r + c.g + c.b;
    }
  return sum;
}

TEST_F(WindowAppTest, ADeathFlashesShakesAndNamesWhatKilled) {
  struct Case {
    const char* button;
    int tapEvery;  // frames between clicks; 0: never
    DeathCause want;
  };
  // Left alone, the endless cube walks into a stone; in the sheets mode dash after dash meets a gear; a
  // dash now and then in the boss mode misses the boss and meets the wall.
  for (Case c : {Case{"Mode1Btn", 0, DeathCause::Stone}, Case{"Mode2Btn", 3, DeathCause::Gear}, Case{"Mode3Btn", 45, DeathCause::Wall}}) {
    Open();
    Press(c.button);
    SDL_Surface* before = nullptr;
    for (int i = 0; i < 900 && !app->Front().Death().Showing(); ++i) {
      if (c.tapEvery && i % c.tapEvery == 0) ClickAt({640, 400});
      if (before) SDL_FreeSurface(before);
      before = app->CaptureFrame();
      app->Tick(Frame());
    }
    ASSERT_TRUE(app->Front().Death().Showing()) << c.button;
    EXPECT_EQ(app->Front().Death().Cause(), c.want) << c.button;
    const float now = static_cast<float>(app->Front().UiTime());
    Pt shake = app->Front().Death().Shake(now + 0.02f);
    EXPECT_GT(std::fabs(shake.x) + std::fabs(shake.y), 3.0f) << c.button << ": a shake the eye can see";
    SDL_Surface* after = app->CaptureFrame();
    EXPECT_GT(Brightness(after), Brightness(before) * 11 / 10) << c.button << ": the flash";
    SDL_FreeSurface(before);
    SDL_FreeSurface(after);
    Frames(2 * 30);
    EXPECT_EQ(app->Front().Death().Shake(static_cast<float>(app->Front().UiTime())).x, 0) << "the shake is short";
    for (int i = 0; i < 90 && Showing() != MenuLayer::Screen::GameOver; ++i) app->Tick(Frame());
    ASSERT_EQ(Showing(), MenuLayer::Screen::GameOver);
    Press("RestartBtn");
    Frames(12);
    EXPECT_EQ(State(), GameState::Playing) << c.button;
    EXPECT_FALSE(app->Front().Death().Showing()) << c.button << ": the new run starts clean";
    app.reset();
  }
}

// Pixels of the confetti's colours, exactly, in the strip above the game-over panel: nothing else drawn
// there is one of them unshaded.
int ConfettiPixels(SDL_Surface* s) {
  const Rgba colours[] = {Palette::kYellow, Palette::kSkyBlue, Palette::kOrange, Palette::kBluishGreen,
                          Palette::kReddishPurple};
  int n = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < s->w; ++x) {
      const SDL_Color c = PixelAt(s, x, y);
      for (const Rgba& k : colours) n += c.r == k.r && c.g == k.g && c.b == k.b;
    }
  return n;
}

// Reduced motion, set on the pause screen and kept with the progress: a death then draws no flash, no
// shake of the picture (neither the death show's nor the game's own camera shake) and a new best no
// confetti. The same run with full motion shows all three, so the checks can see them.
TEST_F(WindowAppTest, WithReducedMotionADeathDrawsNoFlashNoShakeAndNoConfetti) {
  for (bool calm : {false, true}) {
    SCOPED_TRACE(calm ? "reduced motion" : "full motion");
    SetUp();
    Open();
    Press("Mode1Btn");
    if (calm) {
      Key(SDLK_p);
      app->Tick(0);
      Press("MotionBtn");
      EXPECT_TRUE(app->Front().Keeper().Extras().reducedMotion);
      EXPECT_TRUE(SaveStore(dataDir).Load().data.reducedMotion) << "kept with the progress";
      Press("ResumeBtn");
      ASSERT_FALSE(app->Front().Screens().Paused());
    }
    Player().score.AddPoints(7);  // a new best when the run ends
    SDL_Surface* before = nullptr;
    for (int i = 0; i < 900 && !app->Front().Death().Showing(); ++i) {
      if (before) SDL_FreeSurface(before);
      before = app->CaptureFrame();
      app->Tick(Frame());
    }
    ASSERT_TRUE(app->Front().Death().Showing());
    SDL_Surface* after = app->CaptureFrame();
    const bool flashed = Brightness(after) > Brightness(before) * 21 / 20;
    SDL_FreeSurface(before);
    SDL_FreeSurface(after);
    EXPECT_EQ(flashed, !calm) << "the flash";
    // The picture's centre over the shakes (the death show's 0.45 s, the camera's 0.1 s): how far it
    // strays, in pixels, from where it stood when the cube died.
    const View first = app->Front().SceneView();
    float strays = 0;
    for (int i = 0; i < 20; ++i) {
      const View v = app->Front().SceneView();
      strays = std::max({strays, std::fabs(v.centreX - first.centreX) * v.pixelsPerUnit,
                         std::fabs(v.centreY - first.centreY) * v.pixelsPerUnit});
      app->Tick(Frame());
    }
    if (calm)
      EXPECT_EQ(strays, 0.0f) << "no shake offset";
    else
      EXPECT_GT(strays, 3.0f) << "a shake the eye can see";
    for (int i = 0; i < 90 && Showing() != MenuLayer::Screen::GameOver; ++i) app->Tick(Frame());
    ASSERT_EQ(Showing(), MenuLayer::Screen::GameOver);
    int confetti = 0;
    for (int i = 0; i < 4; ++i) {
      Frames(8);
      SDL_Surface* over = app->CaptureFrame();
      ASSERT_NE(over, nullptr);
      confetti += ConfettiPixels(over);
      SDL_FreeSurface(over);
    }
    if (calm)
      EXPECT_EQ(confetti, 0) << "no confetti";
    else
      EXPECT_GT(confetti, 100) << "confetti for the new best";
    TearDown();
  }
}

}  // namespace
}  // namespace Pellmora

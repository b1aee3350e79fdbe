// The start screen as a player meets it: the modes, its buttons, the demo behind it.
#include "tests/window/window_test_support.h"

namespace Pellmora {
namespace {

TEST_F(WindowAppTest, TheGameWaitsOnTheStartScreenUntilAModeButtonIsClicked) {
  Open();
  Frames(30);
  ClickAt({40, 300});  // away from every button
  Frames(1);
  EXPECT_TRUE(app->Front().Screens().OnStartScreen());
  EXPECT_FALSE(app->Front().Session().HasGame()) << "the player's run is built when a mode is chosen";
  EXPECT_EQ(app->Front().Session().DashTaps(), 0) << "a tap on the start screen away from its buttons is no dash";

  Press("Mode2Btn");
  EXPECT_EQ(app->Front().Session().Demo(), nullptr) << "the mode button ended the demo";
  EXPECT_EQ(PlayerRun().gameMode, GameMode::Sheets);
  EXPECT_EQ(State(), GameState::Playing);
  EXPECT_EQ(Showing(), MenuLayer::Screen::InGame);
  EXPECT_FALSE(app->Front().ButtonCentre("Mode2Btn")) << "the in-game screen took over";
}

TEST_F(WindowAppTest, ModeOnTheCommandLinePlaysThatModeAtOnce) {
  Open({"--mode", "2"});
  EXPECT_EQ(PlayerRun().gameMode, GameMode::Boss);
  EXPECT_EQ(State(), GameState::Playing);
  EXPECT_EQ(Showing(), MenuLayer::Screen::InGame);
}

// Behind the start screen the demo plays small, in a window of its own that no button or word reaches
// into, with DEMO written in it, so nobody takes its cube for their own; around it a still backdrop.
TEST_F(WindowAppTest, TheDemoPlaysInAWindowOfItsOwnClearOfTheStartScreensControls) {
  Open();
  Frames(10);
  SDL_Surface* frame = app->CaptureFrame();  // draws the frame
  ASSERT_NE(frame, nullptr);
  const std::optional<RectF> window = app->Front().DemoWindow();
  ASSERT_TRUE(window) << "a 1280x720 start screen leaves room for the demo";
  EXPECT_GE(window->h, WindowApp::kLogicalHeight * StartScreen::kMinDemoScale);
  for (const FrontEnd::NamedBox& c : app->Front().ControlBoxes()) {
    const RectF& r = c.box;
    EXPECT_FALSE(r.x < window->x + window->w && window->x < r.x + r.w && r.y < window->y + window->h && window->y < r.y + r.h)
        << std::string(c.name) << " reaches into the demo's window";
  }
  EXPECT_NE(app->DrawnWords().find("DEMO"), std::string::npos);
  // The demo's cube is drawn inside the window: its colour there, and the backdrop's outside, where the
  // full-size scene used to show the cube at its place.
  const GameObject* cube = app->Front().Session().ShownEngine().FindWithTag("Player");
  ASSERT_NE(cube, nullptr);
  const View full = View::Of(app->Front().Session().ShownEngine(), WindowApp::kLogicalWidth, WindowApp::kLogicalHeight);
  const float s = window->h / full.height;
  const Pt big = full.ToScreen(cube->transform.position());
  const Pt small{window->x + big.x * s, window->y + big.y * s};
  const SDL_Color inWindow = PixelAt(frame, static_cast<int>(small.x), static_cast<int>(small.y));
  const SDL_Color sky = PixelAt(frame, static_cast<int>(window->x + 4), static_cast<int>(window->y + window->h * 0.4f));
  SDL_FreeSurface(frame);
  EXPECT_GT(std::abs(inWindow.r - sky.r) + std::abs(inWindow.g - sky.g) + std::abs(inWindow.b - sky.b), 60)
      << "the cube shows in the window, not the sky";
}

TEST_F(WindowAppTest, TheStartScreensButtonsToggleTheSoundAndFullScreen) {
  Open();
  Frames(2);
  ASSERT_FALSE(app->Front().Muted());
  Press("SoundBtn");
  EXPECT_TRUE(app->Front().Muted());
  EXPECT_TRUE(app->Front().Keeper().Extras().muted) << "kept with the progress";
  Press("SoundBtn");
  EXPECT_FALSE(app->Front().Muted());
  ASSERT_FALSE(app->Shell().FullScreen());
  Press("FullScreenBtn");
  EXPECT_TRUE(app->Shell().FullScreen());
  app->Draw();
  Press("FullScreenBtn");
  EXPECT_FALSE(app->Shell().FullScreen());
  EXPECT_TRUE(app->Front().Screens().OnStartScreen()) << "neither button starts a run";
  EXPECT_FALSE(app->Front().Session().HasGame());
}

// The bot's demo run plays behind the start screen on its own scene; the player's coins, best score, run
// count and saved progress never see what it wins.
TEST_F(WindowAppTest, TheDemoPlaysBehindTheStartScreenAndKeepsItsWinningsToItself) {
  SaveData d;
  d.coins = 40;
  d.bestScores = {7, 3, 9};
  ASSERT_TRUE(SaveStore(dataDir).Save(d));
  Open();
  const TitleDemo* demo = app->Front().Session().Demo();
  ASSERT_NE(demo, nullptr);
  EXPECT_TRUE(app->Front().Screens().OnStartScreen());
  bool keptAll = true;
  for (int i = 0; i < TitleDemo::kRunFrames + 10; ++i) {
    app->Tick(Frame());
    if (i % 100 == 0) app->Draw();  // drawn behind the menu
    keptAll = keptAll && Player().wallet.Total() == 40 && Player().score.Bests() == d.bestScores &&
              Player().score.Current() == 0 && PlayerRun().gameCount == 0;
  }
  EXPECT_TRUE(keptAll) << "the player's totals changed while the demo played";
  EXPECT_EQ(demo->FramesStepped(), TitleDemo::kRunFrames + 10);
  EXPECT_GT(demo->PointsScored(), 7) << "the demo's bot played for real (and beat the player's best)";
  EXPECT_GT(demo->CoinsCollected(), 0);
  EXPECT_GE(demo->RunsStarted(), 2) << "a run ends after kRunFrames at the latest";
  EXPECT_NE(demo->Mode(), 0) << "the next run plays the next mode";
  EXPECT_TRUE(app->Front().ButtonCentre("ExtraCoinBtn1")) << "no run of the player's has ended";

  Key(SDLK_m);  // muting writes the progress: the player's, not the demo's
  app->Tick(0);
  LoadResult saved = SaveStore(dataDir).Load();
  EXPECT_EQ(saved.data.coins, 40);
  EXPECT_EQ(saved.data.bestScores, d.bestScores);

  Press("Mode3Btn");
  EXPECT_EQ(app->Front().Session().Demo(), nullptr);
  ASSERT_TRUE(app->Front().Session().HasGame());
  EXPECT_EQ(PlayerRun().gameMode, GameMode::Boss);
  EXPECT_EQ(State(), GameState::Playing);
  EXPECT_EQ(Showing(), MenuLayer::Screen::InGame);
  EXPECT_EQ(app->Front().Session().GetRunner().FramesStepped(), 0) << "the player's run starts from a new runner";
  Frames(30);
  EXPECT_EQ(State(), GameState::Playing);
  EXPECT_EQ(Player().wallet.Total(), 40);
  EXPECT_EQ(Player().score.Best(), 9) << "the boss mode's own best";
  EXPECT_EQ(Player().score.Bests(), d.bestScores);
}

// The demo is the same run every time for one seed, and its cube moves.
TEST_F(WindowAppTest, TheDemoIsSeededAndMoves) {
  std::vector<Vector3> first;
  for (int pass = 0; pass < 2; ++pass) {
    Open({"--seed", "5"});
    std::vector<Vector3> seen;
    for (int i = 0; i < 120; ++i) {
      app->Tick(Frame());
      seen.push_back(app->Front().Session().ShownEngine().FindWithTag("Player")->transform.position());
    }
    if (pass == 0) {
      first = seen;
      EXPECT_NE(seen.front().x, seen.back().x) << "the cube dashed";
    } else {
      EXPECT_EQ(seen.size(), first.size());
      for (std::size_t i = 0; i < seen.size() && i < first.size(); ++i)
        ASSERT_TRUE(seen[i].x == first[i].x && seen[i].y == first[i].y) << "frame " << i;
    }
    app.reset();
  }
}

}  // namespace
}  // namespace Pellmora

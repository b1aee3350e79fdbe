// The game-over screen: retrying, going home, another mode, a new best.
#include "tests/window/window_test_support.h"

namespace Pellmora {
namespace {

TEST_F(WindowAppTest, TheGameOverScreenRestartsInTheSameModeAndTheRunIsSaved) {
  Open();
  Press("Mode3Btn");
  Frames(10);
  Player().score.AddPoints(5);
  app->Front().Session().GetRunner().Menu()->EndAction();
  Frames(20);
  EXPECT_EQ(Showing(), MenuLayer::Screen::InGame) << "the game-over screen waits 1.0 s";
  Frames(15);
  ASSERT_EQ(Showing(), MenuLayer::Screen::GameOver);
  EXPECT_TRUE(app->Front().ButtonCentre("RestartBtn"));
  EXPECT_TRUE(app->Front().ButtonCentre("Mode1Btn"));

  LoadResult saved = SaveStore(dataDir).Load();
  EXPECT_EQ(saved.source, SaveSource::Main);
  EXPECT_EQ(saved.data.bestScores, (std::array<int64_t, 3>{0, 0, 5})) << "the boss mode's best";

  const int loads = app->Front().Session().GetRunner().engine().SceneLoads();
  Key(SDLK_RETURN);
  Key(SDLK_r);  // pressed twice in one go: still one restart
  Frames(12);
  EXPECT_EQ(app->Front().Session().GetRunner().engine().SceneLoads(), loads + 1);
  EXPECT_EQ(State(), GameState::Playing);
  EXPECT_EQ(PlayerRun().gameMode, GameMode::Boss);
  EXPECT_EQ(Showing(), MenuLayer::Screen::InGame);
}

// The game-over screen's coins are the wallet, with what this run put in it beside them: a second run
// that took none says +0, not the first run's.
TEST_F(WindowAppTest, TheGameOverScreenShowsTheWalletAndWhatTheRunAddedToIt) {
  Open();
  Player().wallet.SetTotal(40);
  Press("Mode1Btn");
  Frames(10);
  Player().wallet.AddCoins(3);
  ReachGameOver();
  std::string words = app->DrawnWords();
  EXPECT_NE(words.find("COINS 43 (+3)"), std::string::npos) << words;
  Key(SDLK_r);
  Frames(12);
  ASSERT_EQ(Showing(), MenuLayer::Screen::InGame);
  ReachGameOver();
  words = app->DrawnWords();
  EXPECT_NE(words.find("COINS 43 (+0)"), std::string::npos) << words;
}

// A new best's confetti falls over the dimmed world but behind the game-over card and its buttons: its
// colours (but RETRY's own yellow) show above the card and never inside RETRY or HOME.
TEST_F(WindowAppTest, ANewBestsConfettiFallsBehindTheButtons) {
  Open();
  Press("Mode2Btn");
  Frames(5);
  Player().score.AddPoints(3);
  ReachGameOver();
  const Rgba confetti[] = {Palette::kSkyBlue, Palette::kOrange, Palette::kBluishGreen, Palette::kReddishPurple};
  auto isConfetti = [&](SDL_Color c) {
    for (const Rgba& k : confetti)
      if (std::abs(c.r - k.r) < 6 && std::abs(c.g - k.g) < 6 && std::abs(c.b - k.b) < 6) return true;
    return false;
  };
  int onButtons = 0, aboveCard = 0;
  for (int f = 0; f < 240; f += 8) {  // four seconds: the pieces fall past the buttons in two or three
    Frames(8);
    SDL_Surface* frame = app->CaptureFrame();
    ASSERT_NE(frame, nullptr);
    for (const char* name : {"RestartBtn", "HomeBtn"}) {
      const Button* b = app->Front().Screens().FindButton(name);
      ASSERT_NE(b, nullptr);
      for (int y = static_cast<int>(b->rect.y) + 4; y < static_cast<int>(b->rect.y + b->rect.h) - 4; ++y)
        for (int x = static_cast<int>(b->rect.x) + 4; x < static_cast<int>(b->rect.x + b->rect.w) - 4; ++x)
          onButtons += isConfetti(PixelAt(frame, x, y));
    }
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < frame->w; x += 2) aboveCard += isConfetti(PixelAt(frame, x, y));
    SDL_FreeSurface(frame);
  }
  EXPECT_GT(aboveCard, 0) << "the confetti falls";
  EXPECT_EQ(onButtons, 0);
}

TEST_F(WindowAppTest, SpaceOrATapAnywhereRetriesOnlyAfterTheGuard) {
  struct Case {
    const char* what;
    bool space;
  };
  for (Case c : {Case{"space", true}, Case{"tap", false}}) {
    Open();
    Press("Mode2Btn");
    Frames(5);
    ReachGameOver();
    const int loads = app->Front().Session().GetRunner().engine().SceneLoads();
    auto retry = [&] {
      if (c.space)
        Key(SDLK_SPACE);
      else
        ClickAt({60, 640});  // away from every button
      app->Tick(Frame());
    };
    retry();  // the tap that ended the run, still coming in
    Frames(8);
    EXPECT_EQ(app->Front().Session().GetRunner().engine().SceneLoads(), loads) << c.what << ": too soon after the screen came up";
    EXPECT_EQ(Showing(), MenuLayer::Screen::GameOver) << c.what;
    Frames(static_cast<int>(GameOverScreen::kRetryGuard / Frame()));
    retry();
    Frames(10);
    EXPECT_EQ(app->Front().Session().GetRunner().engine().SceneLoads(), loads + 1) << c.what;
    EXPECT_EQ(State(), GameState::Playing) << c.what;
    EXPECT_EQ(PlayerRun().gameMode, GameMode::Sheets) << c.what << ": the same mode again";
    app.reset();
  }
}

TEST_F(WindowAppTest, HomeFromGameOverOrFromPauseShowsTheStartScreenWithTheDemo) {
  for (bool fromPause : {false, true}) {
    dataDir = FreshDir(fromPause ? "home_from_pause" : "home_from_game_over");
    Open();
    Press("Mode3Btn");
    Frames(5);
    if (fromPause) {
      Press("PauseBtn");
      ASSERT_TRUE(app->Front().Screens().Paused());
    } else {
      ReachGameOver();
    }
    Player().wallet.AddCoins(3);  // won in the run given up
    Press("HomeBtn");
    EXPECT_FALSE(app->Front().Screens().Paused()) << fromPause;
    EXPECT_TRUE(app->Front().Screens().OnStartScreen()) << fromPause;
    EXPECT_FALSE(app->Front().Session().HasGame()) << fromPause << ": the run is given up";
    ASSERT_NE(app->Front().Session().Demo(), nullptr) << fromPause;
    EXPECT_EQ(SaveStore(dataDir).Load().data.coins, 3) << fromPause << ": the coins are kept";
    Frames(20);
    EXPECT_GT(app->Front().Session().Demo()->FramesStepped(), 10) << fromPause << ": the demo plays again";
    EXPECT_TRUE(app->Front().ButtonCentre("CharNextBtn")) << fromPause << ": the picker is back";
    Press("Mode1Btn");
    EXPECT_EQ(PlayerRun().gameMode, GameMode::Course) << fromPause;
    EXPECT_EQ(State(), GameState::Playing) << fromPause;
    app.reset();
  }
}

TEST_F(WindowAppTest, LeavingTheWindowOnTheGameOverScreenStopsWithoutAPauseOverIt) {
  Open();
  Press("Mode1Btn");
  Frames(5);
  ReachGameOver();
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  const int64_t frames = app->Front().Session().GetRunner().FramesStepped();
  Frames(5);
  EXPECT_FALSE(app->Front().Screens().Paused()) << "no PAUSED over the game-over words";
  EXPECT_TRUE(app->Front().Frozen());
  EXPECT_EQ(app->Front().Session().GetRunner().FramesStepped(), frames);
  EXPECT_TRUE(app->Front().ButtonCentre("HomeBtn")) << "the screen's own buttons still answer";
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frames(2);
  EXPECT_FALSE(app->Front().Frozen());
  EXPECT_GT(app->Front().Session().GetRunner().FramesStepped(), frames);
}

// On the game-over screen the last choice is the one played: a mode pressed within the restart delay, in
// the same step or after RESTART replaces the first; RESTART after a mode keeps that mode.
TEST_F(WindowAppTest, OnTheGameOverScreenTheLastModePressedIsPlayed) {
  const struct {
    const char* name;
    std::vector<std::string> presses;  // "" is two frames between presses
    int mode;
  } cases[] = {
      {"two modes in one step", {"Mode2Btn", "Mode1Btn"}, 0},
      {"another mode within the delay", {"Mode1Btn", "", "Mode2Btn"}, 1},
      {"a mode after RESTART", {"RestartBtn", "", "Mode1Btn"}, 0},
      {"RESTART after a mode", {"Mode2Btn", "", "RestartBtn"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case's window and services go first: a fresh set made over a live one would be torn
    // down under it (AddressSanitizer: the wallet used after it was freed).
    TearDown();
    SetUp();
    Open();
    Press("Mode3Btn");
    Frames(10);
    app->Front().Session().GetRunner().Menu()->EndAction();
    Frames(35);
    ASSERT_EQ(Showing(), MenuLayer::Screen::GameOver);
    const int loads = app->Front().Session().GetRunner().engine().SceneLoads();
    for (const std::string& p : c.presses) {
      if (p.empty()) {
        Frames(2);
        ASSERT_EQ(app->Front().Session().GetRunner().engine().SceneLoads(), loads) << "still within the restart delay";
      } else {
        Press(p);
      }
    }
    Frames(12);
    EXPECT_EQ(app->Front().Session().GetRunner().engine().SceneLoads(), loads + 1) << "one reload";
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_EQ(PlayerRun().gameMode, GameMode{c.mode});
    EXPECT_EQ(Player().score.Mode(), c.mode) << "points go to the played mode's best";
    EXPECT_EQ(Showing(), MenuLayer::Screen::InGame);
    app.reset();
  }
}

}  // namespace
}  // namespace Pellmora

// The window as a player meets it, driven by made-up SDL events with the dummy video driver.
#include "app/window/window_app.h"

#include <unistd.h>

#include <SDL_image.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "app/main/command_line.h"
#include "app/run/calendar.h"
#include "app/run/game_scene.h"
#include "app/run/menu_layer.h"
#include "app/tools/bot.h"
#include "app/tools/replay.h"
#include "app/tools/state_hash.h"
#include "bench/alloc_counter.h"
#include "app/front/screens/game_over_screen.h"
#include "app/front/screens/in_game_screen.h"
#include "app/front/screens/pause_screen.h"
#include "app/front/draw/palette.h"
#include "app/front/draw/step_blend.h"
#include "app/front/draw/unlock_flourish.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/scenery/boundary_controller.h"
#include "platform/engine/render.h"
#include "platform/services/character_store.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"
#include "platform/services/sound_player.h"
#include "tests/support/case_name.h"
#include "tests/support/fresh_services.h"
#include "tests/support/temp_folder.h"
#include "tests/window/x_window_image.h"

namespace Pellmora {
namespace {

using Testing::CaseName;

namespace fs = std::filesystem;

// A new, empty folder in this process's own, which goes as the process ends.
fs::path FreshDir(const std::string& name) {
  fs::path dir = Testing::ProcessTempFolder() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Distinct colours over a coarse grid: a blank or one-colour frame has one or two.
int DistinctColours(SDL_Surface* s) {
  std::set<Uint32> seen;
  for (int y = 0; y < s->h; y += 16)
    for (int x = 0; x < s->w; x += 16)
      seen.insert(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]);
  return static_cast<int>(seen.size());
}

SDL_Color PixelAt(SDL_Surface* s, int x, int y) {  // RGBA32 surfaces
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

// A PNG the program wrote, as an RGBA32 surface (null if it cannot be read: the caller asserts).
SDL_Surface* LoadPngRgba(const fs::path& png) {
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  if (!loaded) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return s;
}

// Pixels within a few levels of a colour (opaque ones only, if asked): where a thing of that colour shows.
int PixelsNear(SDL_Surface* s, Rgba colour, bool opaqueOnly) {
  int near = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      SDL_Color c = PixelAt(s, x, y);
      near += (!opaqueOnly || c.a == 255) && std::abs(c.r - colour.r) < 6 && std::abs(c.g - colour.g) < 6 &&
              std::abs(c.b - colour.b) < 6;
    }
  return near;
}

class WindowAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A test that starts afresh within itself: the old window goes, then its services, before new ones
    // are made (a set of services put back the set before it when it goes).
    app.reset();
    services.reset();
    // The dummy video driver unless one is named (bench/allocations.sh names x11 under Xvfb).
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    GameManager::ResetProgramState();
    services = std::make_unique<Testing::FreshServices>();  // the player's, as the program's own are in play
    dataDir = FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    app.reset();
    services.reset();
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
  }

  // The player's runs pick seeds of their own; a test plays seed 1 unless it names one (or a day, or a
  // replay), or asks for fresh seeds with pinSeed = false.
  void Open(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"pellmora", "--data-dir", dataDir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    auto given = [&](const char* flag) { return std::find(extra.begin(), extra.end(), flag) != extra.end(); };
    if (pinSeed && !given("--seed") && !given("--daily") && !given("--replay")) args.insert(args.end(), {"--seed", "1"});
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    parsed = ParseOptions(static_cast<int>(argv.size()), argv.data());
    ASSERT_EQ(parsed.error, "");
    app = std::make_unique<WindowApp>(parsed.options);
    ASSERT_EQ(app->Open(), 0);
  }
  void ClickAt(Pt p, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(p.x);
    e.button.y = static_cast<Sint32>(p.y);
    app->HandleEvent(e);
  }
  void Press(std::string_view button) {
    auto c = app->ButtonCentre(button);
    ASSERT_TRUE(c) << button << " is not on the screen";
    ClickAt(*c);
    app->Tick(0);
  }
  void Touch(float x, float y) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 3;
    e.tfinger.x = x;
    e.tfinger.y = y;
    app->HandleEvent(e);
  }
  void Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    app->HandleEvent(e);
  }
  void Key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    app->HandleEvent(e);
  }
  // One frame of real time is exactly the fixed step, so each tick steps once.
  double Frame() const { return app->StepSeconds(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app->Tick(Frame());
  }
  GameState State() const { return GameManager::Instance()->GetGameState(); }
  MenuLayer::Screen Showing() { return app->GetRunner().Menu()->CurrentScreen(); }
  void ReachGameOver();

  fs::path dataDir;
  bool pinSeed = true;
  OptionsParse parsed;
  std::unique_ptr<Testing::FreshServices> services;
  std::unique_ptr<WindowApp> app;
};

TEST_F(WindowAppTest, TheGameWaitsOnTheStartScreenUntilAModeButtonIsClicked) {
  Open();
  Frames(30);
  ClickAt({40, 300});  // away from every button
  Frames(1);
  EXPECT_TRUE(app->OnStartScreen());
  EXPECT_FALSE(app->HasGame()) << "the player's run is built when a mode is chosen";
  EXPECT_EQ(app->DashTaps(), 0) << "a tap on the start screen away from its buttons is no dash";

  Press("Mode2Btn");
  EXPECT_EQ(app->Demo(), nullptr) << "the mode button ended the demo";
  EXPECT_EQ(GameManager::gameMode, GameMode::Sheets);
  EXPECT_EQ(State(), GameState::Playing);
  EXPECT_EQ(Showing(), MenuLayer::Screen::InGame);
  EXPECT_FALSE(app->ButtonCentre("Mode2Btn")) << "the in-game screen took over";
}

TEST_F(WindowAppTest, ModeOnTheCommandLinePlaysThatModeAtOnce) {
  Open({"--mode", "2"});
  EXPECT_EQ(GameManager::gameMode, GameMode::Boss);
  EXPECT_EQ(State(), GameState::Playing);
  EXPECT_EQ(Showing(), MenuLayer::Screen::InGame);
}

TEST_F(WindowAppTest, ATouchAndItsMouseCopyGiveOneTap) {
  Open();
  Press("Mode1Btn");
  Frames(15);  // the cube is under way
  const PlayerController* cube = app->GetRunner().engine().FindWithTag("Player")->GetComponent<PlayerController>();
  ASSERT_FALSE(cube->IsDash);
  Touch(0.5f, 0.6f);
  ClickAt({640, 432}, SDL_TOUCH_MOUSEID);  // SDL's mouse copy of the same touch
  app->Tick(Frame());
  EXPECT_EQ(app->DashTaps(), 1);
  EXPECT_TRUE(cube->IsDash) << "the game saw the tap";
  ClickAt({640, 432}, SDL_TOUCH_MOUSEID);  // a copy arriving a frame late is still no tap
  Frames(10);
  EXPECT_EQ(app->DashTaps(), 1);
  ClickAt({640, 432});  // a real click is
  app->Tick(Frame());
  EXPECT_EQ(app->DashTaps(), 2);
}

TEST_F(WindowAppTest, LosingFocusStopsSteppingAndATapGoesOn) {
  Open();
  Press("Mode1Btn");
  Frames(5);
  const int64_t frames = app->GetRunner().FramesStepped();
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  for (int i = 0; i < 4; ++i) app->Tick(0.5);
  EXPECT_TRUE(app->IsPaused());
  EXPECT_EQ(app->GetRunner().FramesStepped(), frames);
  EXPECT_EQ(State(), GameState::Playing) << "the game's own state is not touched";

  ClickAt({640, 360});
  app->Tick(0.5);  // the tap resumes; the half second spent paused does not turn into steps
  EXPECT_FALSE(app->IsPaused());
  EXPECT_EQ(app->GetRunner().FramesStepped(), frames);
  EXPECT_EQ(app->DashTaps(), 0) << "the tap that resumes is not a dash";
  app->Tick(Frame());
  EXPECT_EQ(app->GetRunner().FramesStepped(), frames + 1);
}

TEST_F(WindowAppTest, HidingOrMinimisingPausesAndTheKeysToggleIt) {
  for (Uint8 what : {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED}) {
    Open();
    Press("Mode3Btn");
    Window(what);
    app->Tick(Frame());
    EXPECT_TRUE(app->IsPaused()) << int(what);
    Key(SDLK_ESCAPE);
    app->Tick(Frame());
    EXPECT_FALSE(app->IsPaused()) << int(what);
    Key(SDLK_p);
    app->Tick(Frame());
    EXPECT_TRUE(app->IsPaused()) << int(what);
    app.reset();
  }
}

// Once a finger touches, every screen's hints speak of taps and name no key; a key brings the keys back.
TEST_F(WindowAppTest, AfterATouchTheHintsNameNoKeyUntilAKeyIsPressed) {
  const char* keyWords[] = {"SPACE", "F11", "M SOUND", "P PAUSE", "ESC", "ENTER"};
  auto namesNoKey = [&](const std::string& words) {
    for (const char* k : keyWords)
      if (words.find(k) != std::string::npos) return false;
    return true;
  };
  auto touchAt = [&](Pt p) {
    Touch(p.x / WindowApp::kLogicalWidth, p.y / WindowApp::kLogicalHeight);
    app->Tick(0);
  };
  Open();
  Frames(2);
  std::string words = app->DrawnWords();
  EXPECT_NE(words.find("TAP OR SPACE TO DASH RIGHT"), std::string::npos) << words;
  EXPECT_NE(words.find("F11"), std::string::npos) << words;

  touchAt({40, 300});  // away from every button
  words = app->DrawnWords();
  EXPECT_TRUE(namesNoKey(words)) << "start screen: " << words;
  EXPECT_NE(words.find("TAP TO DASH RIGHT"), std::string::npos) << words;

  touchAt(*app->ButtonCentre("Mode1Btn"));
  ASSERT_EQ(Showing(), MenuLayer::Screen::InGame);
  Frames(2);
  EXPECT_TRUE(namesNoKey(app->DrawnWords())) << "in play: " << app->DrawnWords();
  touchAt(*app->ButtonCentre("PauseBtn"));
  ASSERT_TRUE(app->IsPaused());
  words = app->DrawnWords();
  EXPECT_TRUE(namesNoKey(words)) << "paused: " << words;
  EXPECT_NE(words.find("TAP TO GO ON"), std::string::npos) << words;
  EXPECT_EQ(words.find("VIBRATE"), std::string::npos) << "the desktop has no vibration to set: " << words;
  touchAt({640, 200});
  ASSERT_FALSE(app->IsPaused());
  ReachGameOver();
  words = app->DrawnWords();
  EXPECT_TRUE(namesNoKey(words)) << "game over: " << words;
  EXPECT_NE(words.find("TAP TO RETRY"), std::string::npos) << words;

  Key(SDLK_LEFT);
  app->Tick(0);
  EXPECT_NE(app->DrawnWords().find("TAP OR SPACE TO RETRY"), std::string::npos) << app->DrawnWords();
}

struct ModeCase {
  const char* button;
  int mode;
  bool botTaps;  // whether the autoplayer taps in the steady-play test (a sheet's gears end blind runs)
};

class WindowModeTest : public WindowAppTest, public ::testing::WithParamInterface<ModeCase> {};

// The frame shows the scene, and the cube's own colour where the cube is.
TEST_P(WindowModeTest, AFrameShowsTheCubeInItsColourWhereTheCubeIs) {
  Open();
  Press(GetParam().button);
  ASSERT_EQ(static_cast<int>(GameManager::gameMode), GetParam().mode);
  Frames(20);
  SDL_Surface* frame = app->CaptureFrame();
  ASSERT_NE(frame, nullptr) << SDL_GetError();
  EXPECT_EQ(frame->w, WindowApp::kLogicalWidth);
  EXPECT_EQ(frame->h, WindowApp::kLogicalHeight);
  EXPECT_GT(DistinctColours(frame), 40);

  Engine& engine = app->GetRunner().engine();
  GameObject* cube = engine.FindWithTag("Player");
  ASSERT_NE(cube, nullptr);
  const SpriteRenderer* sprite = cube->GetComponent<SpriteRenderer>();
  const Look* look = app->Painter().LookOf(*cube, *sprite);
  ASSERT_NE(look, nullptr);
  // A point in the cube's lower left quarter, clear of its face, in world units.
  Vector3 p = cube->transform.position();
  Vector3 s = cube->transform.localScale;
  p.x += (0.3f - look->pivot.x) * look->size.x * s.x;
  p.y += (0.3f - look->pivot.y) * look->size.y * s.y;
  Pt at = View::Of(engine, WindowApp::kLogicalWidth, WindowApp::kLogicalHeight).ToScreen(p);
  ASSERT_GE(at.x, 0);
  ASSERT_LT(at.x, frame->w);
  ASSERT_GE(at.y, 0);
  ASSERT_LT(at.y, frame->h);
  Rgba want = Palette::Tinted(look->fill, sprite->color);
  SDL_Color got = PixelAt(frame, static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_NEAR(got.r, want.r, 6);
  EXPECT_NEAR(got.g, want.g, 6);
  EXPECT_NEAR(got.b, want.b, 6);
  SDL_FreeSurface(frame);
}

// What stands still is kept as the frame's backdrop (drawn once into a texture on this software
// renderer), and the frame over it is the picture of everything drawn, pixel for pixel within a level or
// two, at every stage of a bot's run: the sun's turning rays in front of the wall, sheets and stones over
// the hills, the scenery kept while they move.
TEST_P(WindowModeTest, TheKeptBackdropGivesThePictureOfEverythingDrawn) {
  Open({"--bot"});
  Press(GetParam().button);
  ASSERT_EQ(static_cast<int>(GameManager::gameMode), GetParam().mode);
  WindowShell& shell = app->Shell();
  Canvas& canvas = shell.GetCanvas();
  auto capture = [&](int64_t* triangles) {
    canvas.TakeCounts();
    SDL_Surface* frame = app->CaptureFrame();
    const Canvas::Counts counts = canvas.TakeCounts();
    if (triangles) *triangles = counts.opaqueTriangles + counts.blendedTriangles;
    return frame;
  };
  int stages = 0;
  // The window's own shape, then a phone's upright (wall and chains stacked up to the top, the earth
  // below the ground) and a wide screen's.
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{390, 844}, std::pair{2520, 1080}}) {
    SDL_SetWindowSize(shell.Window(), w, h);
    app->PumpEvents();
    Window(SDL_WINDOWEVENT_SIZE_CHANGED);
    for (int stage = 0; stage < 3 && State() == GameState::Playing; ++stage, ++stages) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", stage " + std::to_string(stage));
      Frames(25);
      // Still frames: the backdrop is made once the picture has stood still a few, then kept.
      for (int i = 0; i < 4; ++i) SDL_FreeSurface(capture(nullptr));
      const uint64_t made = canvas.BackdropGeneration();
      int64_t keptTriangles = 0, allTriangles = 0;
      SDL_Surface* kept = capture(&keptTriangles);
      EXPECT_EQ(canvas.BackdropGeneration(), made) << "a still frame makes no new backdrop";
      shell.KeepBackdrops(false);
      SDL_Surface* all = capture(&allTriangles);
      shell.KeepBackdrops(true);
      ASSERT_NE(kept, nullptr) << SDL_GetError();
      ASSERT_NE(all, nullptr) << SDL_GetError();
      ASSERT_EQ(kept->w, all->w);
      EXPECT_GT(made, 0u);
      // The sky, its clouds, the far hills and the ground are in the backdrop: well over a hundred.
      EXPECT_LT(keptTriangles, allTriangles - 100);
      int largest = 0, differing = 0;
      for (int y = 0; y < all->h; ++y)
        for (int x = 0; x < all->w; ++x) {
          const SDL_Color a = PixelAt(kept, x, y), b = PixelAt(all, x, y);
          const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
          largest = std::max(largest, d);
          differing += d > 2;
        }
      EXPECT_EQ(differing, 0) << differing << " pixels differ, by up to " << largest;
      SDL_FreeSurface(kept);
      SDL_FreeSurface(all);
    }
  }
  EXPECT_EQ(stages, 9) << "the bot played on";
}

INSTANTIATE_TEST_SUITE_P(Modes, WindowModeTest,
                         ::testing::Values(ModeCase{"Mode1Btn", 0, true}, ModeCase{"Mode2Btn", 1, false},
                                           ModeCase{"Mode3Btn", 2, true}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return "mode" + std::to_string(info.param.mode); });

TEST_F(WindowAppTest, TheGameOverScreenRestartsInTheSameModeAndTheRunIsSaved) {
  Open();
  Press("Mode3Btn");
  Frames(10);
  ScoreKeeper::Instance().AddPoints(5);
  app->GetRunner().Menu()->EndAction();
  Frames(20);
  EXPECT_EQ(Showing(), MenuLayer::Screen::InGame) << "the game-over screen waits 1.0 s";
  Frames(15);
  ASSERT_EQ(Showing(), MenuLayer::Screen::GameOver);
  EXPECT_TRUE(app->ButtonCentre("RestartBtn"));
  EXPECT_TRUE(app->ButtonCentre("Mode1Btn"));

  LoadResult saved = SaveStore(dataDir).Load();
  EXPECT_EQ(saved.source, SaveSource::Main);
  EXPECT_EQ(saved.data.bestScores, (std::array<int64_t, 3>{0, 0, 5})) << "the boss mode's best";

  const int loads = app->GetRunner().engine().SceneLoads();
  Key(SDLK_RETURN);
  Key(SDLK_r);  // pressed twice in one go: still one restart
  Frames(12);
  EXPECT_EQ(app->GetRunner().engine().SceneLoads(), loads + 1);
  EXPECT_EQ(State(), GameState::Playing);
  EXPECT_EQ(GameManager::gameMode, GameMode::Boss);
  EXPECT_EQ(Showing(), MenuLayer::Screen::InGame);
}

// A new best's confetti falls over the dimmed world but behind the game-over card and its buttons: its
// colours (but RETRY's own yellow) show above the card and never inside RETRY or HOME.
TEST_F(WindowAppTest, ANewBestsConfettiFallsBehindTheButtons) {
  Open();
  Press("Mode2Btn");
  Frames(5);
  ScoreKeeper::Instance().AddPoints(3);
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
      const Button* b = app->FindButton(name);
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

// A second game open on the same data folder saves before this window's run ends and again after:
// neither loses the other's coins or bests.
TEST_F(WindowAppTest, TwoGamesOnOneDataFolderKeepEachOthersCoinsAndBests) {
  ASSERT_TRUE(SaveStore(dataDir).Save(SaveData{10, {0, 0, 2}, 1, false}));
  Open();
  SaveStore other(dataDir);
  SaveData theirs = other.Load().data;
  theirs.coins += 7;
  theirs.bestScores[1] = 40;
  ASSERT_TRUE(other.Save(theirs));

  Press("Mode3Btn");
  Frames(10);
  ScoreKeeper::Instance().AddPoints(5);
  CoinWallet::Instance().AddCoins(3);
  ReachGameOver();
  LoadResult saved = SaveStore(dataDir).Load();
  EXPECT_EQ(saved.data.coins, 20);
  EXPECT_EQ(saved.data.bestScores, (std::array<int64_t, 3>{0, 40, 5}));

  theirs.coins += 2;
  ASSERT_TRUE(other.Save(theirs));
  Press("HomeBtn");  // saves again, with the window's own view of 13 coins
  saved = SaveStore(dataDir).Load();
  EXPECT_EQ(saved.data.coins, 22);
  EXPECT_EQ(saved.data.bestScores, (std::array<int64_t, 3>{0, 40, 5}));
}

// Ends the run in play and steps until its game-over screen shows.
void WindowAppTest::ReachGameOver() {
  app->GetRunner().Menu()->EndAction();
  for (int i = 0; i < 90 && Showing() != MenuLayer::Screen::GameOver; ++i) app->Tick(Frame());
  ASSERT_EQ(Showing(), MenuLayer::Screen::GameOver);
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
    const int loads = app->GetRunner().engine().SceneLoads();
    auto retry = [&] {
      if (c.space)
        Key(SDLK_SPACE);
      else
        ClickAt({60, 640});  // away from every button
      app->Tick(Frame());
    };
    retry();  // the tap that ended the run, still coming in
    Frames(8);
    EXPECT_EQ(app->GetRunner().engine().SceneLoads(), loads) << c.what << ": too soon after the screen came up";
    EXPECT_EQ(Showing(), MenuLayer::Screen::GameOver) << c.what;
    Frames(static_cast<int>(GameOverScreen::kRetryGuard / Frame()));
    retry();
    Frames(10);
    EXPECT_EQ(app->GetRunner().engine().SceneLoads(), loads + 1) << c.what;
    EXPECT_EQ(State(), GameState::Playing) << c.what;
    EXPECT_EQ(GameManager::gameMode, GameMode::Sheets) << c.what << ": the same mode again";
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
      ASSERT_TRUE(app->IsPaused());
    } else {
      ReachGameOver();
    }
    CoinWallet::Instance().AddCoins(3);  // won in the run given up
    Press("HomeBtn");
    EXPECT_FALSE(app->IsPaused()) << fromPause;
    EXPECT_TRUE(app->OnStartScreen()) << fromPause;
    EXPECT_FALSE(app->HasGame()) << fromPause << ": the run is given up";
    ASSERT_NE(app->Demo(), nullptr) << fromPause;
    EXPECT_EQ(SaveStore(dataDir).Load().data.coins, 3) << fromPause << ": the coins are kept";
    Frames(20);
    EXPECT_GT(app->Demo()->FramesStepped(), 10) << fromPause << ": the demo plays again";
    EXPECT_TRUE(app->ButtonCentre("CharNextBtn")) << fromPause << ": the picker is back";
    Press("Mode1Btn");
    EXPECT_EQ(GameManager::gameMode, GameMode::Course) << fromPause;
    EXPECT_EQ(State(), GameState::Playing) << fromPause;
    app.reset();
    CoinWallet::Instance().ResetAll();
  }
}

TEST_F(WindowAppTest, ThePauseScreenSetsTheSoundAndTheVolumesAndKeepsThem) {
  Open();
  Press("Mode1Btn");
  Key(SDLK_p);
  app->Tick(0);
  ASSERT_TRUE(app->IsPaused());
  Press("SoundBtn");
  EXPECT_TRUE(app->Muted());
  EXPECT_TRUE(app->IsPaused()) << "the sound button is no way back into play";
  EXPECT_TRUE(SaveStore(dataDir).Load().data.muted);
  Press("SoundBtn");
  EXPECT_FALSE(app->Muted());
  // The music and the effects each have their own volume, kept with the progress.
  Press("MusicBtn");
  EXPECT_EQ(app->Extras().musicVolume, NextVolume(SaveData{}.musicVolume));
  EXPECT_EQ(app->Extras().effectsVolume, SaveData{}.effectsVolume);
  Press("EffectsBtn");
  Press("EffectsBtn");
  EXPECT_EQ(app->Extras().effectsVolume, NextVolume(NextVolume(SaveData{}.effectsVolume)));
  LoadResult saved = SaveStore(dataDir).Load();
  EXPECT_EQ(saved.data.musicVolume, app->Extras().musicVolume);
  EXPECT_EQ(saved.data.effectsVolume, app->Extras().effectsVolume);
  Press("ResumeBtn");
  EXPECT_FALSE(app->IsPaused());
}

// --mute and the volumes (also the page's address) set the sound as the pause screen would, over the
// saved settings; the pause screen shows them.
TEST_F(WindowAppTest, TheSoundFlagsSetTheSoundOverTheSavedSettings) {
  SaveData d;
  d.musicVolume = 55;
  d.effectsVolume = 80;
  ASSERT_TRUE(SaveStore(dataDir).Save(d));
  Open({"--mute", "--music-volume", "30", "--effects-volume", "0"});
  EXPECT_TRUE(app->Muted());
  EXPECT_TRUE(app->Audio().Muted()) << "the sound itself is off, not only the button";
  EXPECT_EQ(app->Extras().musicVolume, 30);
  EXPECT_EQ(app->Extras().effectsVolume, 0);
  app.reset();
  EXPECT_EQ(SaveStore(dataDir).Load().data.musicVolume, 55) << "nothing saved since: the flags held for that run";
}

TEST_F(WindowAppTest, LeavingTheWindowOnTheGameOverScreenStopsWithoutAPauseOverIt) {
  Open();
  Press("Mode1Btn");
  Frames(5);
  ReachGameOver();
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  const int64_t frames = app->GetRunner().FramesStepped();
  Frames(5);
  EXPECT_FALSE(app->IsPaused()) << "no PAUSED over the game-over words";
  EXPECT_TRUE(app->Frozen());
  EXPECT_EQ(app->GetRunner().FramesStepped(), frames);
  EXPECT_TRUE(app->ButtonCentre("HomeBtn")) << "the screen's own buttons still answer";
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frames(2);
  EXPECT_FALSE(app->Frozen());
  EXPECT_GT(app->GetRunner().FramesStepped(), frames);
}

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
    for (int i = 0; i < 900 && !app->Death().Showing(); ++i) {
      if (c.tapEvery && i % c.tapEvery == 0) ClickAt({640, 400});
      if (before) SDL_FreeSurface(before);
      before = app->CaptureFrame();
      app->Tick(Frame());
    }
    ASSERT_TRUE(app->Death().Showing()) << c.button;
    EXPECT_EQ(app->Death().Cause(), c.want) << c.button;
    const float now = static_cast<float>(app->UiTime());
    Pt shake = app->Death().Shake(now + 0.02f);
    EXPECT_GT(std::fabs(shake.x) + std::fabs(shake.y), 3.0f) << c.button << ": a shake the eye can see";
    SDL_Surface* after = app->CaptureFrame();
    EXPECT_GT(Brightness(after), Brightness(before) * 11 / 10) << c.button << ": the flash";
    SDL_FreeSurface(before);
    SDL_FreeSurface(after);
    Frames(2 * 30);
    EXPECT_EQ(app->Death().Shake(static_cast<float>(app->UiTime())).x, 0) << "the shake is short";
    for (int i = 0; i < 90 && Showing() != MenuLayer::Screen::GameOver; ++i) app->Tick(Frame());
    ASSERT_EQ(Showing(), MenuLayer::Screen::GameOver);
    Press("RestartBtn");
    Frames(12);
    EXPECT_EQ(State(), GameState::Playing) << c.button;
    EXPECT_FALSE(app->Death().Showing()) << c.button << ": the new run starts clean";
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
      EXPECT_TRUE(app->Extras().reducedMotion);
      EXPECT_TRUE(SaveStore(dataDir).Load().data.reducedMotion) << "kept with the progress";
      Press("ResumeBtn");
      ASSERT_FALSE(app->IsPaused());
    }
    ScoreKeeper::Instance().AddPoints(7);  // a new best when the run ends
    SDL_Surface* before = nullptr;
    for (int i = 0; i < 900 && !app->Death().Showing(); ++i) {
      if (before) SDL_FreeSurface(before);
      before = app->CaptureFrame();
      app->Tick(Frame());
    }
    ASSERT_TRUE(app->Death().Showing());
    SDL_Surface* after = app->CaptureFrame();
    const bool flashed = Brightness(after) > Brightness(before) * 21 / 20;
    SDL_FreeSurface(before);
    SDL_FreeSurface(after);
    EXPECT_EQ(flashed, !calm) << "the flash";
    // The picture's centre over the shakes (the death show's 0.45 s, the camera's 0.1 s): how far it
    // strays, in pixels, from where it stood when the cube died.
    const View first = app->SceneView();
    float strays = 0;
    for (int i = 0; i < 20; ++i) {
      const View v = app->SceneView();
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

// A restart reloads the scene at the end of a step; until the next step its objects stand where their
// templates put them. No frame the window draws may show that.
TEST_F(WindowAppTest, NoFrameIsDrawnOfAReloadedSceneBeforeItHasStepped) {
  Open();
  Press("Mode1Btn");
  ScoreKeeper::Instance().AddPoints(7);
  ReachGameOver();
  const int loads = app->GetRunner().engine().SceneLoads();
  Press("RestartBtn");
  int unsettled = 0;
  for (int i = 0; i < 30; ++i) {
    app->Tick(Frame());
    Engine& engine = app->GetRunner().engine();
    if (app->SceneUnsettled()) {
      ++unsettled;
      continue;
    }
    if (engine.SceneLoads() == loads) continue;
    const GameObject* sun = engine.FindByName("Sun");
    ASSERT_NE(sun, nullptr);
    const BoundaryController* edge = BoundaryController::Instance();
    ASSERT_NE(edge, nullptr);
    EXPECT_GT(sun->transform.position().x, edge->RightEdge() - 2) << "step " << i << ": the sun is in its corner";
    EXPECT_EQ(ScoreKeeper::Instance().Current(), 0) << "step " << i << ": the new run's score";
  }
  EXPECT_EQ(app->GetRunner().engine().SceneLoads(), loads + 1);
  EXPECT_EQ(unsettled, 1) << "exactly the frame between the reload and the next step is held";
}

TEST_F(WindowAppTest, WithBotTheAutoplayerPlaysThePlayersRunAndNothingIsSaved) {
  Open({"--bot"});
  Press("Mode1Btn");
  const PlayerController* cube = app->GetRunner().engine().FindWithTag("Player")->GetComponent<PlayerController>();
  int dashingFrames = 0;
  for (int i = 0; i < 400 && State() == GameState::Playing; ++i) {
    app->Tick(Frame());
    dashingFrames += cube->IsDash ? 1 : 0;
  }
  EXPECT_GT(dashingFrames, 0) << "the bot tapped";
  EXPECT_EQ(app->DashTaps(), 0) << "nobody else did";
  app->GetRunner().Menu()->EndAction();
  Frames(40);
  app.reset();  // quitting saves, when progress is kept
  EXPECT_EQ(SaveStore(dataDir).Load().source, SaveSource::Defaults) << "the bot's run is not the player's";
}

TEST_F(WindowAppTest, ATimedRunAndTheDemoLeaveTheSavedProgressAlone) {
  SaveData d;
  d.coins = 12;
  d.bestScores = {3, 0, 0};
  ASSERT_TRUE(SaveStore(dataDir).Save(d));
  {
    Open({"--frames", "45", "--tap-every", "4"});
    ScoreKeeper::Instance().AddPoints(9);  // a scripted score above the player's best
    CoinWallet::Instance().AddCoins(5);
    EXPECT_EQ(app->Run(), 0);
    EXPECT_GE(app->GetRunner().FramesStepped(), 45);
    app.reset();
    LoadResult saved = SaveStore(dataDir).Load();
    EXPECT_EQ(saved.data.bestScores[0], 3);
    EXPECT_EQ(saved.data.coins, 12);
  }
  GameManager::ResetProgramState();
  ScoreKeeper::Instance().ResetAll();
  CoinWallet::Instance().ResetAll();
  {
    Open();
    // The demo plays whole runs behind the start screen, deaths and game-over screens included.
    for (int i = 0; i < 4000 && app->Demo()->RunsStarted() < 2; ++i) app->Tick(Frame());
    ASSERT_GE(app->Demo()->RunsStarted(), 2);
    LoadResult saved = SaveStore(dataDir).Load();
    EXPECT_EQ(saved.data.bestScores[0], 3);
    EXPECT_EQ(saved.data.coins, 12);
  }
}

TEST(Hud, EveryPowerUpCardHoldsItsNameAndItsTimeLeft) {
  const PowerUpTimers timers;
  for (const RunningPowerUp& k : timers.Kinds())
    for (const char* value : {"X8", "10.0", "0.0", "X12"}) {
      const TimerCard t = TimerCard::At(400, TimerCard::kTop, value, k.label);
      for (const RectF& inner : {t.value, t.label}) {
        EXPECT_GE(inner.x, t.card.x) << k.label << " " << value;
        EXPECT_LE(inner.x + inner.w, t.card.x + t.card.w) << k.label << " " << value;
        EXPECT_LE(inner.y + inner.h, t.card.y + t.card.h) << k.label << " " << value;
      }
    }
}

// The top right is where the sun stands and where the sheets' gears and the boss meet the right edge.
TEST_F(WindowAppTest, TheHudLeavesTheTopRightToTheSunAndTheGears) {
  Open();
  Press("Mode2Btn");
  Frames(3);
  Engine& engine = app->GetRunner().engine();
  const View view = View::Of(engine, WindowApp::kLogicalWidth, WindowApp::kLogicalHeight);
  const BoundaryController* edge = BoundaryController::Instance();
  ASSERT_NE(edge, nullptr);
  const float gearsFrom = view.ToScreen({edge->RightEdge() - 1.5f, 0, 0}).x;
  const GameObject* sun = engine.FindByName("Sun");
  ASSERT_NE(sun, nullptr);
  const Pt sunAt = view.ToScreen(sun->transform.position());
  for (long long coins : {0LL, 99999999LL}) {
    const HudLayout hud = HudLayout::For(coins);
    for (const RectF& r : {hud.scoreCard, hud.coinCard, hud.pauseButton}) {
      EXPECT_LT(r.x + r.w, gearsFrom) << coins << " coins";
      EXPECT_LT(r.x + r.w, sunAt.x - 60) << coins << " coins";
    }
  }
  EXPECT_TRUE(app->ButtonCentre("PauseBtn"));
  Press("PauseBtn");
  EXPECT_TRUE(app->IsPaused()) << "the pause button answers where it is drawn";
}

TEST_F(WindowAppTest, TheDemosCubeWearsADemoTag) {
  Open();
  Frames(10);
  const GameObject* cube = app->ShownEngine().FindWithTag("Player");
  ASSERT_NE(cube, nullptr);
  const View view = View::Of(app->ShownEngine(), WindowApp::kLogicalWidth, WindowApp::kLogicalHeight);
  const Pt at = view.ToScreen(cube->transform.position());
  SDL_Surface* frame = app->CaptureFrame();
  ASSERT_NE(frame, nullptr);
  // The tag's card just over the cube: dark, with white letters in it.
  int white = 0, dark = 0;
  const int top = static_cast<int>(at.y - view.pixelsPerUnit * 0.55f - 24);
  for (int y = top + 2; y < top + 20; ++y)
    for (int x = static_cast<int>(at.x) - 20; x < static_cast<int>(at.x) + 20; ++x) {
      if (x < 0 || y < 0 || x >= frame->w || y >= frame->h) continue;
      SDL_Color c = PixelAt(frame, x, y);
      white += c.r > 230 && c.g > 230 && c.b > 230;
      dark += c.r < 60 && c.g < 60 && c.b < 70;
    }
  SDL_FreeSurface(frame);
  EXPECT_GT(white, 40);
  EXPECT_GT(dark, 200);
}

TEST_F(WindowAppTest, AModesFirstHintLastsUntilThePlayerHasScoredThereAndThatIsKept) {
  Open();
  EXPECT_FALSE(app->Extras().ScoredIn(0));
  EXPECT_NE(std::string(ModeHint(GameMode::Sheets)).find("WALL"), std::string::npos) << "the sheets' hint names the wall";
  EXPECT_NE(std::string(ModeHint(GameMode::Sheets)).find("GEARS"), std::string::npos);
  Press("Mode1Btn");
  Frames(5);
  EXPECT_FALSE(app->Extras().ScoredIn(0)) << "no points yet";
  ScoreKeeper::Instance().AddPoints(1);
  Frames(1);
  EXPECT_TRUE(app->Extras().ScoredIn(0));
  EXPECT_FALSE(app->Extras().ScoredIn(1)) << "each mode has its own";
  ReachGameOver();
  app.reset();
  EXPECT_EQ(SaveStore(dataDir).Load().data.scoredModes, 1u) << "kept with the progress";
  ScoreKeeper::Instance().ResetAll();
  Open();
  EXPECT_TRUE(app->Extras().ScoredIn(0));
}

// At 1280 x 720 the mode's first hint lies on the ground strip, and it is never drawn over the play: the
// cube, a sheet and its gears, the boss, a bar, what scores (a standing column's foot under the ground is
// no play). Idle, so the hint stays up while the sheets' gears and the boss come and go; and it shows
// for most of the time all the same.
TEST_F(WindowAppTest, TheHintIsNeverDrawnOverThePlay) {
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    SetUp();
    Open();
    Press("Mode" + std::to_string(mode + 1) + "Btn");
    const char* hint = ModeHint(static_cast<GameMode>(mode));
    const LineCard card = HintCard(WindowApp::kLogicalWidth, WindowApp::kLogicalHeight,
                                   {0, 0, WindowApp::kLogicalWidth, WindowApp::kLogicalHeight}, hint);
    const RectF& box = card.box;
    EXPECT_LE(box.y + box.h, WindowApp::kLogicalHeight);
    int frames = 0, shown = 0, overPlay = 0;
    for (; frames < 900 && State() == GameState::Playing; ++frames) {
      Frames(1);
      if (app->DrawnWords().find(hint) == std::string::npos) continue;
      ++shown;
      const Engine& engine = app->ShownEngine();
      const View view = View::Of(engine, WindowApp::kLogicalWidth, WindowApp::kLogicalHeight);
      for (const auto& owned : engine.Objects()) {
        const GameObject& o = *owned;
        if (o.IsDestroyed() || !o.activeInHierarchy() || o.inPoolStock || o.tag == "Untagged") continue;
        const SpriteRenderer* sprite = o.GetComponent<SpriteRenderer>();
        const Look* look = sprite && sprite->visible ? app->Painter().LookOf(o, *sprite) : nullptr;
        if (!look || (o.tag == "Obstacle" && look->detail.find("bricks") != std::string::npos)) continue;
        // Where the painter puts its look's corners, turned with it (a gear spins, the boss tilts).
        const Vector2 scale = DrawnScale(o, *look);
        const float ppu = view.pixelsPerUnit, turn = o.transform.eulerAngles.z * 3.14159265f / 180;
        LookPlacement place;
        place.origin = view.ToScreen(app->Painter().PositionOf(o));
        place.ax = {std::cos(turn) * scale.x * ppu, -std::sin(turn) * scale.x * ppu};
        place.ay = {-std::sin(turn) * scale.y * ppu, -std::cos(turn) * scale.y * ppu};
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (float u : {-look->pivot.x * look->size.x, (1 - look->pivot.x) * look->size.x})
          for (float v : {-look->pivot.y * look->size.y, (1 - look->pivot.y) * look->size.y}) {
            const Pt p = place.At(u, v);
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
          }
        if (left < box.x + box.w && right > box.x && top < box.y + box.h && bottom > box.y && ++overPlay <= 3)
          ADD_FAILURE() << "frame " << frames << ": the hint over " << o.name << " at " << place.origin.x << ", "
                        << place.origin.y;
      }
    }
    EXPECT_EQ(overPlay, 0);
    EXPECT_GT(shown, frames / 2) << "shown in " << shown << " of " << frames << " frames";
  }
}

TEST_F(WindowAppTest, APowerUpSaysWhatItDoesWhenPickedUp) {
  Open({"--bot"});
  Press("Mode1Btn");
  const char* said = nullptr;
  int saidFrames = 0;
  for (int i = 0; i < 900 && State() == GameState::Playing; ++i) {
    app->Tick(Frame());
    if (const char* s = PowerUpSaying(app->Timers())) {
      said = s;
      ++saidFrames;
    }
  }
  ASSERT_NE(said, nullptr) << "the bot picks up a power-up in this run";
  EXPECT_NE(std::string(said).find(" - "), std::string::npos) << said << ": its name and what it does";
  EXPECT_LT(saidFrames, 600) << "said briefly, not for the whole run";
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
    app->GetRunner().Menu()->EndAction();
    Frames(35);
    ASSERT_EQ(Showing(), MenuLayer::Screen::GameOver);
    const int loads = app->GetRunner().engine().SceneLoads();
    for (const std::string& p : c.presses) {
      if (p.empty()) {
        Frames(2);
        ASSERT_EQ(app->GetRunner().engine().SceneLoads(), loads) << "still within the restart delay";
      } else {
        Press(p);
      }
    }
    Frames(12);
    EXPECT_EQ(app->GetRunner().engine().SceneLoads(), loads + 1) << "one reload";
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_EQ(GameManager::gameMode, GameMode{c.mode});
    EXPECT_EQ(ScoreKeeper::Instance().Mode(), c.mode) << "points go to the played mode's best";
    EXPECT_EQ(Showing(), MenuLayer::Screen::InGame);
    app.reset();
  }
}

// SDL's virtual joystick stands in for a gamepad under the dummy driver.
class VirtualPad {
 public:
  VirtualPad() {
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index >= 0) stick = SDL_JoystickOpen(index);
  }
  ~VirtualPad() {
    if (stick) SDL_JoystickClose(stick);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }
  bool Ok() const { return stick != nullptr; }
  // Down and up again, each seen by SDL's event pump.
  void Press(WindowApp& app, SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(stick, b, 1);
    app.PumpEvents();
    SDL_JoystickSetVirtualButton(stick, b, 0);
    app.PumpEvents();
    app.Tick(0);
  }

 private:
  int index = -1;
  SDL_Joystick* stick = nullptr;
};

TEST_F(WindowAppTest, AGamepadPlaysEveryScreenAndWorksWhenPluggedInLate) {
  // The dummy driver's window never has the focus, without which SDL holds a gamepad's buttons back.
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  Open();
  app->Draw();  // gamepads are looked for once the first frame is out
  app->PumpEvents();
  ASSERT_EQ(app->Gamepads(), 0);
  VirtualPad pad;  // plugged in with the window open
  ASSERT_TRUE(pad.Ok()) << SDL_GetError();
  app->PumpEvents();
  EXPECT_EQ(app->Gamepads(), 1) << "opened at once";

  // The start screen: the d-pad walks the controls, a face button presses the one in focus.
  pad.Press(*app, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  ASSERT_NE(app->Focused(), nullptr);
  EXPECT_EQ(app->Focused()->name, "Mode1Btn");
  pad.Press(*app, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(app->Focused()->name, "Mode2Btn");
  pad.Press(*app, SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(app->HasGame());
  EXPECT_EQ(GameManager::gameMode, GameMode::Sheets);
  EXPECT_EQ(State(), GameState::Playing);

  // In play any face button dashes and Start pauses; on the pause screen a face button goes on.
  Frames(15);
  pad.Press(*app, SDL_CONTROLLER_BUTTON_X);
  EXPECT_EQ(app->DashTaps(), 1);
  pad.Press(*app, SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(app->IsPaused());
  pad.Press(*app, SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(app->IsPaused());

  // Game over: a face button retries after the guard; the d-pad reaches HOME.
  ReachGameOver();
  Frames(static_cast<int>(GameOverScreen::kRetryGuard / Frame()) + 3);
  const int loads = app->GetRunner().engine().SceneLoads();
  pad.Press(*app, SDL_CONTROLLER_BUTTON_Y);

  Frames(10);
  EXPECT_EQ(app->GetRunner().engine().SceneLoads(), loads + 1);
  EXPECT_EQ(State(), GameState::Playing);
  ReachGameOver();
  pad.Press(*app, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad.Press(*app, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(app->Focused()->name, "HomeBtn");
  pad.Press(*app, SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(app->OnStartScreen());
  EXPECT_FALSE(app->HasGame());
}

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
  SDL_Window* window = app->Shell().Window();
  Canvas& canvas = app->Shell().GetCanvas();
  for (Shape shape : {Shape{390, 844, true}, Shape{360, 640, true}, Shape{844, 390, true}, Shape{768, 1024, false},
                      Shape{1280, 720, false}, Shape{2520, 1080, false}, Shape{320, 180, false}}) {
    SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
    SDL_SetWindowSize(window, shape.w, shape.h);
    app->PumpEvents();
    Window(SDL_WINDOWEVENT_SIZE_CHANGED);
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
    ASSERT_TRUE(app->OnStartScreen());
    holds("start");
    // The day's course on, with its date and the day's bests, and a gift's wait on its button.
    Press("DailyBtn");
    ASSERT_EQ(std::string(app->FindButton("DailyBtn")->label), "DAILY ON");
    if (app->FindButton("ExtraCoinBtn1")) Press("ExtraCoinBtn1");
    holds("start, daily, a gift waiting");
    Press("DailyBtn");
    ASSERT_EQ(std::string(app->FindButton("DailyBtn")->label), "DAILY");
    for (const char* mode : {"Mode1Btn", "Mode2Btn", "Mode3Btn"}) {
      Press(mode);
      Frames(10);
      holds(std::string("play ") + mode);
      if (std::string_view(mode) == "Mode1Btn") {
        const Stage& stage = app->Front().GetStage();
        const auto pause = app->ButtonCentre("PauseBtn");
        ASSERT_TRUE(pause);
        for (float fy : {0.03f, 0.3f, 0.5f, 0.7f, 0.97f})
          for (float fx : {0.03f, 0.5f, 0.97f}) {
            const auto controls = app->Front().ControlBoxes();
            const RectF& p = controls.back().box;  // the pause button
            const float x = fx * stage.width, y = fy * stage.height;
            if (x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h) continue;
            const int64_t before = app->DashTaps();
            Touch(fx, fy);
            app->Tick(0);
            EXPECT_EQ(app->DashTaps(), before + 1) << "a touch at " << fx << "," << fy;
            EXPECT_FALSE(app->IsPaused());
          }
      }
      Press("PauseBtn");
      ASSERT_TRUE(app->IsPaused());
      holds(std::string("paused ") + mode);
      Press("HomeBtn");
      Frames(2);
      ASSERT_TRUE(app->OnStartScreen());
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

// The start screen's SOUND and FULL SCREEN buttons do what M and F11 do, and say what is on.
TEST_F(WindowAppTest, TheStartScreensButtonsToggleTheSoundAndFullScreen) {
  Open();
  Frames(2);
  ASSERT_FALSE(app->Muted());
  Press("SoundBtn");
  EXPECT_TRUE(app->Muted());
  EXPECT_TRUE(app->Extras().muted) << "kept with the progress";
  Press("SoundBtn");
  EXPECT_FALSE(app->Muted());
  ASSERT_FALSE(app->Shell().FullScreen());
  Press("FullScreenBtn");
  EXPECT_TRUE(app->Shell().FullScreen());
  app->Draw();
  Press("FullScreenBtn");
  EXPECT_FALSE(app->Shell().FullScreen());
  EXPECT_TRUE(app->OnStartScreen()) << "neither button starts a run";
  EXPECT_FALSE(app->HasGame());
}

// What scores wears a light rim just outside its look; what kills has none: the two read apart in
// greyscale as well as in colour.
TEST_F(WindowAppTest, WhatScoresHasALightRimAndWhatKillsHasNone) {
  Open();
  Press("Mode2Btn");
  Frames(40);
  SDL_Surface* frame = app->CaptureFrame();
  ASSERT_NE(frame, nullptr);
  Engine& engine = app->GetRunner().engine();
  const View view = View::Of(engine, WindowApp::kLogicalWidth, WindowApp::kLogicalHeight);
  int scoring = 0, killing = 0;
  for (const auto& o : engine.Objects()) {
    if (!o->activeInHierarchy() || o->inPoolStock || (o->name != "ShortSheet" && o->name != "LongSheet" && o->name != "StoneColumn"))
      continue;
    const SpriteRenderer* sprite = o->GetComponent<SpriteRenderer>();
    const Look* look = sprite ? app->Painter().LookOf(*o, *sprite) : nullptr;
    if (!look) continue;
    // Just left of the look's box, a third of the way up it.
    Vector3 p = o->transform.position();
    p.x -= look->pivot.x * look->size.x * o->transform.localScale.x;
    p.y += (0.33f - look->pivot.y) * look->size.y * o->transform.localScale.y;
    const Pt at = view.ToScreen(p);
    const int x = static_cast<int>(at.x) - 4, y = static_cast<int>(at.y);
    if (x < 0 || y < 0 || x >= frame->w || y >= frame->h) continue;
    const SDL_Color c = PixelAt(frame, x, y);
    const int light = (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
    if (o->name == "StoneColumn") {
      EXPECT_LT(light, 235) << "a column of the wall at " << x << "," << y;
      ++killing;
    } else {
      EXPECT_GT(light, 235) << o->name << " at " << x << "," << y;
      ++scoring;
    }
  }
  SDL_FreeSurface(frame);
  EXPECT_GT(scoring, 0);
  EXPECT_GT(killing, 0);
}

TEST_F(WindowAppTest, SavedProgressIsLoadedAndAPickIsWritten) {
  SaveData d;
  d.coins = 40;
  d.bestScores = {7, 0, 0};
  d.characterIndex = 2;
  d.muted = true;
  d.unlocked = 7;  // all three bought
  ASSERT_TRUE(SaveStore(dataDir).Save(d));
  Open();
  EXPECT_EQ(CoinWallet::Instance().Total(), 40);
  EXPECT_EQ(ScoreKeeper::Instance().Best(), 7);
  EXPECT_EQ(CharacterStore::Instance().CurrentIndex(), 2);
  EXPECT_TRUE(app->Muted());
  const GameObject* cube = app->ShownEngine().FindWithTag("Player");  // the demo's cube
  ASSERT_NE(cube, nullptr);
  const Look* look = app->Painter().LookOf(*cube, *cube->GetComponent<SpriteRenderer>());
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->name, CharacterStore::Instance().Characters()[1].look) << "the cube's look follows the pick";

  Press("CharNextBtn");
  EXPECT_EQ(CharacterStore::Instance().CurrentIndex(), 3);
  EXPECT_EQ(SaveStore(dataDir).Load().data.characterIndex, 3);
  Key(SDLK_m);
  app->Tick(0);
  EXPECT_FALSE(app->Muted());
  EXPECT_FALSE(SaveStore(dataDir).Load().data.muted);
}

// The game's scene with prices on the second and third characters.
std::string PricedScene(const fs::path& dir) {
  std::ifstream in(kDefaultScenePath, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (auto [look, price] : {std::pair{"\"cube2\"", "30"}, std::pair{"\"cube3\"", "80"}}) {
    const std::string key = std::string("\"look\": ") + look;
    const std::size_t at = text.find(key + " }");
    if (at != std::string::npos) text.insert(at + key.size(), std::string(", \"price\": ") + price);
  }
  const fs::path path = dir / "priced.scene.json";
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

TEST_F(WindowAppTest, ALockedCharacterIsShownWithItsPriceAndUnlockedWithCoinsForGood) {
  const auto price = [](int i) { return CharacterStore::Instance().Characters()[static_cast<std::size_t>(i - 1)].price; };
  SaveData d;
  d.coins = 5;
  ASSERT_TRUE(SaveStore(dataDir).Save(d));
  const std::string scene = PricedScene(dataDir);
  Open({"--scene", scene});
  ASSERT_GT(price(2), 5) << "the scene's prices are worth saving for";
  Press("CharNextBtn");
  EXPECT_EQ(CharacterStore::Instance().CurrentIndex(), 1) << "a locked character is shown, not picked";
  ASSERT_TRUE(app->ButtonCentre("UnlockBtn"));
  Press("UnlockBtn");
  EXPECT_EQ(CoinWallet::Instance().Total(), 5) << "too few coins: nothing is spent";
  EXPECT_EQ(CharacterStore::Instance().CurrentIndex(), 1);

  CoinWallet::Instance().AddCoins(static_cast<int>(price(2)));
  Press("UnlockBtn");
  EXPECT_EQ(CoinWallet::Instance().Total(), 5);
  EXPECT_EQ(CharacterStore::Instance().CurrentIndex(), 2);
  EXPECT_FALSE(app->ButtonCentre("UnlockBtn"));
  Press("Mode1Btn");
  const GameObject* cube = app->GetRunner().engine().FindWithTag("Player");
  EXPECT_EQ(app->Painter().LookOf(*cube, *cube->GetComponent<SpriteRenderer>())->name,
            CharacterStore::Instance().Characters()[1].look) << "the run is played with it";
  app.reset();

  // A new start of the program: the unlock and the spent coins are kept.
  CoinWallet::Instance().ResetAll();
  CharacterStore::Instance().ResetAll();
  GameManager::ResetProgramState();
  Open({"--scene", scene});
  EXPECT_EQ(CoinWallet::Instance().Total(), 5);
  EXPECT_EQ(CharacterStore::Instance().CurrentIndex(), 2);
  Press("CharPrevBtn");
  Press("CharNextBtn");
  EXPECT_EQ(CharacterStore::Instance().CurrentIndex(), 2) << "still unlocked";
  Press("CharNextBtn");
  EXPECT_EQ(CharacterStore::Instance().CurrentIndex(), 2) << "the third is still locked";
  EXPECT_TRUE(app->ButtonCentre("UnlockBtn"));
}

// Buying a character is a moment: its jingle plays once and UNLOCKED shows over it for a moment, then
// goes; showing a character already owned plays and shows nothing.
TEST_F(WindowAppTest, BuyingACharacterPlaysItsJingleAndShowsItsMoment) {
  SaveData d;
  d.coins = 10000;
  ASSERT_TRUE(SaveStore(dataDir).Save(d));
  Open();
  Press("CharNextBtn");
  ASSERT_TRUE(app->ButtonCentre("UnlockBtn"));
  EXPECT_EQ(app->DrawnWords().find("UNLOCKED"), std::string::npos);
  const int before = SoundPlayer::Instance().Plays(SoundId::Unlock);
  Press("UnlockBtn");
  EXPECT_EQ(SoundPlayer::Instance().Plays(SoundId::Unlock), before + 1) << "the jingle";
  EXPECT_NE(app->DrawnWords().find("UNLOCKED!"), std::string::npos) << app->DrawnWords();
  Frames(10);
  EXPECT_NE(app->DrawnWords().find("UNLOCKED!"), std::string::npos) << "long enough to be seen";
  Frames(static_cast<int>(UnlockFlourish::kSeconds * 30));
  EXPECT_EQ(app->DrawnWords().find("UNLOCKED"), std::string::npos) << "and brief";
  Press("CharPrevBtn");
  Press("CharNextBtn");
  EXPECT_EQ(SoundPlayer::Instance().Plays(SoundId::Unlock), before + 1);
  EXPECT_EQ(app->DrawnWords().find("UNLOCKED"), std::string::npos);
}

// A tap on a shelf cell shows that character in the picker: a locked one with its price to unlock, an
// unlocked one becoming the pick at once.
TEST_F(WindowAppTest, ATapOnAShelfCellShowsThatCharacter) {
  SaveData d;
  d.unlocked = 0b101;  // the first and the third
  ASSERT_TRUE(SaveStore(dataDir).Save(d));
  Open();
  Press("CharTile2");
  ASSERT_TRUE(app->FindButton("UnlockBtn"));
  EXPECT_EQ(std::string(app->FindButton("UnlockBtn")->label), "UNLOCK 25");
  Press("CharTile3");
  EXPECT_FALSE(app->FindButton("UnlockBtn"));
  EXPECT_EQ(CharacterStore::Instance().CurrentIndex(), 3);
  Press("CharTile8");
  ASSERT_TRUE(app->FindButton("UnlockBtn"));
  EXPECT_EQ(std::string(app->FindButton("UnlockBtn")->label), "UNLOCK 1600");
  EXPECT_EQ(CharacterStore::Instance().CurrentIndex(), 3) << "a locked one is only shown";
}

TEST_F(WindowAppTest, AnOldSaveKeepsItsChosenCharacter) {
  fs::create_directories(dataDir);
  const std::string body = "pellmora-save 1\ncoins=3\nbest=4\ncharacter=3\nmuted=0\n";
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char ch : body) hash = (hash ^ ch) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  std::ofstream(dataDir / "progress.sav", std::ios::binary) << body << "checksum=" << hex << "\n";
  Open({"--scene", PricedScene(dataDir)});
  EXPECT_EQ(CharacterStore::Instance().CurrentIndex(), 3);
  EXPECT_FALSE(app->ButtonCentre("UnlockBtn")) << "the character chosen when all were free is the player's";
  Press("CharPrevBtn");
  EXPECT_EQ(CharacterStore::Instance().CurrentIndex(), 3) << "the one between was never chosen: locked";
  Press("CharPrevBtn");
  EXPECT_EQ(CharacterStore::Instance().CurrentIndex(), 1);
}


// Once play is under way, stepping and drawing a frame takes nothing from the heap in our code, counted
// for every allocation function; what SDL and the drivers beneath it take is counted apart and reported.
TEST_P(WindowModeTest, ADrawnFrameAllocatesNothingOncePlayIsUnderWay) {
  Open();
  // The sounds are made on their own thread, which allocates: the count starts once they are ready.
  for (int spins = 0; app->Audio().IsOpen() && !app->Audio().SoundsReady() && spins < 200000; ++spins)
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  ASSERT_TRUE(!app->Audio().IsOpen() || app->Audio().SoundsReady()) << "the sounds were never made";
  Press(GetParam().button);
  Bot bot;  // taps the way a decent player would, so the run goes on
  auto frame = [&](int) {
    if (bot.Decide(app->GetRunner().engine(), static_cast<float>(Frame())) && GetParam().botTaps) ClickAt({640, 500});
    app->Tick(Frame());
    app->Draw();
  };
  for (int i = 0; i < 60; ++i) frame(i);  // the pooled objects in play have been out once, the lists have grown
  // Frames of play only: the frame in which a run ends writes the saved progress, which may allocate.
  uint64_t allocated = 0, libraries = 0;
  int counted = 0;
  for (int i = 0; i < 90 && State() == GameState::Playing; ++i) {
    const auto before = Bench::HeapAllocations();
    const auto librariesBefore = Bench::LibraryAllocations();
    frame(i);
    if (State() != GameState::Playing) break;
    allocated += Bench::HeapAllocations() - before;
    libraries += Bench::LibraryAllocations() - librariesBefore;
    ++counted;
  }
  EXPECT_GT(counted, 20);
  EXPECT_EQ(allocated, 0u) << "over " << counted << " frames";
  RecordProperty("sdl_allocations_per_frame", std::to_string(static_cast<double>(libraries) / counted));
  std::printf("mode %d: ours 0, SDL and beneath: %.1f allocations a frame (%s malloc)\n", GetParam().mode,
              static_cast<double>(libraries) / counted, Bench::CountsCAllocations() ? "with" : "without");
}

// The bot's demo run plays behind the start screen on its own scene; the player's coins, best score, run
// count and saved progress never see what it wins.
TEST_F(WindowAppTest, TheDemoPlaysBehindTheStartScreenAndKeepsItsWinningsToItself) {
  SaveData d;
  d.coins = 40;
  d.bestScores = {7, 3, 9};
  ASSERT_TRUE(SaveStore(dataDir).Save(d));
  Open();
  const TitleDemo* demo = app->Demo();
  ASSERT_NE(demo, nullptr);
  EXPECT_TRUE(app->OnStartScreen());
  bool keptAll = true;
  for (int i = 0; i < TitleDemo::kRunFrames + 10; ++i) {
    app->Tick(Frame());
    if (i % 100 == 0) app->Draw();  // drawn behind the menu
    keptAll = keptAll && CoinWallet::Instance().Total() == 40 && ScoreKeeper::Instance().Bests() == d.bestScores &&
              ScoreKeeper::Instance().Current() == 0 && GameManager::GameCount() == 0;
  }
  EXPECT_TRUE(keptAll) << "the player's totals changed while the demo played";
  EXPECT_EQ(demo->FramesStepped(), TitleDemo::kRunFrames + 10);
  EXPECT_GT(demo->PointsScored(), 7) << "the demo's bot played for real (and beat the player's best)";
  EXPECT_GT(demo->CoinsCollected(), 0);
  EXPECT_GE(demo->RunsStarted(), 2) << "a run ends after kRunFrames at the latest";
  EXPECT_NE(demo->Mode(), 0) << "the next run plays the next mode";
  EXPECT_TRUE(app->ButtonCentre("ExtraCoinBtn1")) << "no run of the player's has ended";

  Key(SDLK_m);  // muting writes the progress: the player's, not the demo's
  app->Tick(0);
  LoadResult saved = SaveStore(dataDir).Load();
  EXPECT_EQ(saved.data.coins, 40);
  EXPECT_EQ(saved.data.bestScores, d.bestScores);

  Press("Mode3Btn");
  EXPECT_EQ(app->Demo(), nullptr);
  ASSERT_TRUE(app->HasGame());
  EXPECT_EQ(GameManager::gameMode, GameMode::Boss);
  EXPECT_EQ(State(), GameState::Playing);
  EXPECT_EQ(Showing(), MenuLayer::Screen::InGame);
  EXPECT_EQ(app->GetRunner().FramesStepped(), 0) << "the player's run starts from a new runner";
  Frames(30);
  EXPECT_EQ(State(), GameState::Playing);
  EXPECT_EQ(CoinWallet::Instance().Total(), 40);
  EXPECT_EQ(ScoreKeeper::Instance().Best(), 9) << "the boss mode's own best";
  EXPECT_EQ(ScoreKeeper::Instance().Bests(), d.bestScores);
}

// The demo is the same run every time for one seed, and its cube moves.
TEST_F(WindowAppTest, TheDemoIsSeededAndMoves) {
  std::vector<Vector3> first;
  for (int pass = 0; pass < 2; ++pass) {
    Open({"--seed", "5"});
    std::vector<Vector3> seen;
    for (int i = 0; i < 120; ++i) {
      app->Tick(Frame());
      seen.push_back(app->ShownEngine().FindWithTag("Player")->transform.position());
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

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A copy of a replay with one byte changed and its checksum made good again: the file is sound, the
// run it describes is another.
std::string WithByte(std::string bytes, std::size_t at, char value) {
  bytes[at] = value;
  uint64_t sum = Fnv1a64(bytes.data(), bytes.size() - 8);
  for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + static_cast<std::size_t>(i)] = static_cast<char>(sum >> (8 * i));
  return bytes;
}

int ExitStatus(const std::string& cmd) {
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A run played by a person in the window, recorded, plays back headless hash for hash, and in the window.
TEST_F(WindowAppTest, AWindowRecordingReplaysHeadlessHashForHash) {
  // Saved coins and another character: the recording does not depend on the player's progress.
  SaveData d;
  d.coins = 40;
  d.characterIndex = 2;
  ASSERT_TRUE(SaveStore(dataDir).Save(d));
  const fs::path file = dataDir / "run.replay";
  Open({"--record", file.string(), "--seed", "11"});
  Frames(45);  // the demo plays first; it is not in the recording
  Press("Mode1Btn");
  int restarts = 0, pressedAtLoad = -1;
  for (int i = 0; i < 420; ++i) {
    const int loads = app->GetRunner().engine().SceneLoads();
    if (Showing() == MenuLayer::Screen::GameOver && app->ButtonCentre("RestartBtn") && loads != pressedAtLoad) {
      // RESTART, or a second choice in the same step (which the recording holds a step later).
      const char* second[] = {nullptr, "Mode3Btn", "Mode1Btn"};
      Press(restarts % 3 == 1 ? "Mode2Btn" : "RestartBtn");
      if (second[restarts % 3]) Press(second[restarts % 3]);
      pressedAtLoad = loads;
      ++restarts;
    }
    if (i % 9 == 4) ClickAt({640, 500});
    if (i % 23 == 0) Key(SDLK_SPACE);
    // Real time as it comes: a tick with no step, one with two.
    app->Tick(i % 31 == 0 ? 0.0 : i % 37 == 0 ? 2 * Frame() : Frame());
  }
  EXPECT_GE(restarts, 3) << "every way of going on was taken";
  const int64_t frames = app->GetRunner().FramesStepped();
  ASSERT_EQ(app->Finish(), 0);
  app.reset();

  const std::string bytes = ReadFile(file);
  ASSERT_FALSE(bytes.empty());
  std::string error;
  auto reader = ReplayReader::Parse(bytes, error);
  ASSERT_TRUE(reader) << error;
  EXPECT_EQ(reader->TotalFrames(), static_cast<uint32_t>(frames));
  EXPECT_EQ(reader->Header().seed, 11u);
  EXPECT_GE(reader->Hashes().size(), 6u);

  const fs::path out = dataDir / "replay.txt";
  const std::string headless = "'" + std::string(PELLMORA_BINARY) + "' --headless --replay '" + file.string() + "'";
  ASSERT_EQ(ExitStatus(headless + " > '" + out.string() + "'"), 0) << headless << " (restarts: " << restarts << ")";
  EXPECT_NE(ReadFile(out).find("hashes_checked=" + std::to_string(reader->Hashes().size())), std::string::npos)
      << ReadFile(out);

  // The window plays it too, from the file's inputs alone: the player's clicks change nothing.
  Open({"--replay", file.string()});
  EXPECT_EQ(app->Demo(), nullptr) << "a replay plays at once";
  for (int i = 0; i < frames + 10 && !app->ReplayOver(); ++i) {
    if (i % 5 == 0) ClickAt({640, 500});
    app->Tick(Frame());
  }
  EXPECT_TRUE(app->ReplayOver());
  EXPECT_EQ(app->GetRunner().FramesStepped(), frames);
  EXPECT_EQ(app->Finish(), 0);
}

// The gifts show only before the first run since the program started, and each comes once a day per
// save, across program starts: its button says when the next comes, and the day's change brings it back.
// The clock is set, not waited for.
TEST_F(WindowAppTest, EachGiftComesOnceADayAcrossProgramStarts) {
  const int64_t day = *ParseDate("2027-01-02");
  WallClock::Override clock(day * kSecondsPerDay + 13 * 3600);  // 13:00 UTC
  auto label = [&](const char* name) {
    const Button* b = app->FindButton(name);
    return b ? std::string(b->label) : std::string("(not shown)");
  };
  Open();
  EXPECT_EQ(label("ExtraCoinBtn1"), "+10 COINS");
  Press("ExtraCoinBtn1");
  EXPECT_EQ(CoinWallet::Instance().Total(), 10);
  EXPECT_EQ(label("ExtraCoinBtn1"), "+10 IN 11H 0M");
  EXPECT_EQ(label("ExtraCoinBtn2"), "+25 COINS");
  Press("ExtraCoinBtn1");
  EXPECT_EQ(CoinWallet::Instance().Total(), 10) << "once a day";

  // The program starts again later that day: the save holds the gift's day.
  app.reset();
  services.reset();
  GameManager::ResetProgramState();
  services = std::make_unique<Testing::FreshServices>();
  clock.Set(day * kSecondsPerDay + 23 * 3600 + 59 * 60 + 30);  // 23:59:30
  Open();
  EXPECT_EQ(CoinWallet::Instance().Total(), 10);
  EXPECT_EQ(label("ExtraCoinBtn1"), "+10 IN 1M");
  Press("ExtraCoinBtn1");
  EXPECT_EQ(CoinWallet::Instance().Total(), 10);
  Press("ExtraCoinBtn2");
  EXPECT_EQ(CoinWallet::Instance().Total(), 35);

  clock.Set((day + 1) * kSecondsPerDay + 10);  // past midnight, the window still open
  app->Tick(0);
  EXPECT_EQ(label("ExtraCoinBtn1"), "+10 COINS");
  Press("ExtraCoinBtn1");
  EXPECT_EQ(CoinWallet::Instance().Total(), 45);
  EXPECT_EQ(SaveStore(dataDir).Load().data.giftDays, (std::array<int64_t, 2>{day + 1, day}));

  GameManager::SetGameCount(1);  // a run has ended since the program started
  app->Tick(0);
  EXPECT_FALSE(app->ButtonCentre("ExtraCoinBtn2"));
}

// Each run the player starts plays a course of its own: after going home, and at the next launch.
// --seed plays one course every time. A recording keeps the seed its run had.
TEST_F(WindowAppTest, EachRunPlaysANewCourseUnlessASeedIsGiven) {
  pinSeed = false;
  auto relaunch = [&](std::vector<std::string> flags) {
    app.reset();
    services.reset();
    GameManager::ResetProgramState();
    services = std::make_unique<Testing::FreshServices>();
    Open(flags);
  };
  auto play = [&](bool home) {
    if (home) {
      ReachGameOver();
      Press("HomeBtn");
    }
    Press("Mode1Btn");
    Frames(60);  // a few columns placed
    return std::pair{app->RunSeed(), StateHash(app->GetRunner().engine())};
  };
  for (const std::vector<std::string>& flags : {std::vector<std::string>{}, std::vector<std::string>{"--seed", "7"}}) {
    const bool seeded = !flags.empty();
    SCOPED_TRACE(seeded ? "--seed 7" : "no seed");
    relaunch(flags);
    const auto first = play(false), again = play(true);
    relaunch(flags);
    const auto nextLaunch = play(false);
    if (seeded) {
      EXPECT_EQ(first.first, 7u);
      EXPECT_EQ(again, first);
      EXPECT_EQ(nextLaunch, first);
    } else {
      EXPECT_NE(again.first, first.first);
      EXPECT_NE(nextLaunch.first, first.first);
      EXPECT_NE(again.second, first.second) << "another course";
      EXPECT_NE(nextLaunch.second, first.second) << "another course";
    }
  }

  const fs::path file = dataDir / "fresh.replay";
  relaunch({"--record", file.string()});
  const auto run = play(false);
  ASSERT_EQ(app->Finish(), 0);
  app.reset();
  std::string error;
  auto reader = ReplayReader::Parse(ReadFile(file), error);
  ASSERT_TRUE(reader) << error;
  EXPECT_EQ(reader->Header().seed, run.first);
  const std::string headless = "'" + std::string(PELLMORA_BINARY) + "' --headless --replay '" + file.string() + "' >/dev/null";
  EXPECT_EQ(ExitStatus(headless), 0) << headless;
}

// DAILY plays the day's course: the seed of the date (UTC), the same for every attempt, with the day's
// best kept in the save and the date shown. A daily run recorded here replays headless.
TEST_F(WindowAppTest, TheDailyCourseIsTheDaysSeedForEveryAttempt) {
  pinSeed = false;
  const int64_t day = *ParseDate("2027-01-02");
  WallClock::Override clock(day * kSecondsPerDay + 8 * 3600);
  const fs::path file = dataDir / "daily.replay";
  Open({"--record", file.string()});
  Press("DailyBtn");
  ASSERT_TRUE(app->FindButton("DailyBtn"));
  EXPECT_EQ(std::string(app->FindButton("DailyBtn")->label), "DAILY ON");
  Press("Mode3Btn");
  EXPECT_EQ(app->RunSeed(), 16555417674163481857u) << "FNV-1a 64 of \"2027-01-02\"";
  Frames(3);
  const uint64_t startHash = StateHash(app->GetRunner().engine());
  for (int i = 0; i < 900 && Showing() != MenuLayer::Screen::GameOver; ++i) {
    if (i % 13 == 6) ClickAt({640, 500});
    app->Tick(Frame());
  }
  if (Showing() != MenuLayer::Screen::GameOver) ReachGameOver();
  const int64_t score = ScoreKeeper::Instance().Current();
  EXPECT_GT(score, 0) << "the taps hit the boss";
  const LoadResult saved = SaveStore(dataDir).Load();
  EXPECT_EQ(saved.data.dailyDay, day);
  EXPECT_EQ(saved.data.dailyBest, (std::array<int64_t, 3>{0, 0, score}));

  Press("RestartBtn");
  EXPECT_EQ(app->RunSeed(), DailySeed(day));
  Frames(3);
  EXPECT_EQ(StateHash(app->GetRunner().engine()), startHash) << "the next attempt plays the same course from its start";
  ReachGameOver();  // a score of 0 leaves the day's best as it was
  EXPECT_EQ(SaveStore(dataDir).Load().data.dailyBest[2], score);
  ASSERT_EQ(app->Finish(), 0);
  app.reset();

  std::string error;
  auto reader = ReplayReader::Parse(ReadFile(file), error);
  ASSERT_TRUE(reader) << error;
  EXPECT_EQ(reader->Header().seed, DailySeed(day)) << "the recording holds the first attempt";
  EXPECT_EQ(reader->Header().mode, 2);
  const std::string headless = "'" + std::string(PELLMORA_BINARY) + "' --headless --replay '" + file.string() + "' >/dev/null";
  EXPECT_EQ(ExitStatus(headless), 0) << headless;
}

// A timed run steps exactly its frames and taps on its own frames, however real time falls into ticks:
// one step a tick, or stalls of several steps (a busy machine), give the same run.
TEST_F(WindowAppTest, ATimedRunIsTheSameRunWhenTicksStall) {
  const std::vector<std::string> timed = {"--mode", "0", "--frames", "61", "--tap-every", "7", "--seed", "5"};
  uint64_t hashes[2] = {};
  for (int stalled = 0; stalled < 2; ++stalled) {
    Open(timed);
    app->StartTimedRun();
    for (int tick = 0; tick < 200 && app->GetRunner().FramesStepped() < 61; ++tick)
      app->Tick(stalled && tick % 2 ? 4 * Frame() : Frame());
    for (int more = 0; more < 3; ++more) app->Tick(4 * Frame());
    EXPECT_EQ(app->GetRunner().FramesStepped(), 61) << (stalled ? "stalled" : "steady");
    hashes[stalled] = StateHash(app->GetRunner().engine());
    app.reset();
  }
  EXPECT_EQ(hashes[0], hashes[1]) << "the taps fell on other frames";
}

// Drawing between steps moves only the picture: the recorded runs replay hash for hash in a window that
// draws at 144 a second, and every drawn cube stands between its last two steps.
TEST_F(WindowAppTest, SmoothDrawingLeavesTheRecordedRunsAsTheyAre) {
  for (int mode = 0; mode < 3; ++mode) {
    const std::string file = std::string(PELLMORA_SOURCE_DIR) + "/tests/data/replays/mode" + std::to_string(mode) + ".replay";
    Open({"--replay", file, "--fps", "144"});
    ASSERT_TRUE(app->Blends());
    int between = 0;
    Vector3 before{};
    int64_t steppedBefore = -1;
    for (int i = 0; i < 40000 && !app->ReplayOver(); ++i) {
      const GameObject* cube = app->GetRunner().engine().FindWithTag("Player");
      if (cube && app->GetRunner().FramesStepped() != steppedBefore) {
        before = cube->transform.position();
        steppedBefore = app->GetRunner().FramesStepped();
      }
      const int stepped = app->Tick(1.0 / 144.0);
      // Drawing is slow under the dummy driver: the first seconds are drawn, the rest only ticked so.
      if (app->GetRunner().FramesStepped() > 120) continue;
      app->Draw();
      cube = app->GetRunner().engine().FindWithTag("Player");
      if (!cube || stepped == 0 || app->Painter().PositionOf(*cube).x == cube->transform.position().x) continue;
      // A frame drawn between steps: the cube is drawn short of where it stands, past where it stood.
      const float drawn = app->Painter().PositionOf(*cube).x, now = cube->transform.position().x;
      if (std::fabs(now - before.x) < StepBlend::kJump) {
        EXPECT_GE(drawn, std::min(before.x, now) - 1e-4f) << "mode " << mode << " tick " << i;
        EXPECT_LE(drawn, std::max(before.x, now) + 1e-4f) << "mode " << mode << " tick " << i;
        ++between;
      }
    }
    EXPECT_TRUE(app->ReplayOver()) << "mode " << mode;
    EXPECT_EQ(app->Finish(), 0) << "mode " << mode << ": every state hash as recorded";
    EXPECT_GT(between, 10) << "mode " << mode << ": frames were drawn between steps";
    app.reset();
    GameManager::ResetProgramState();
    ScoreKeeper::Instance().ResetAll();
    CoinWallet::Instance().ResetAll();
  }
}

// A replay is watched like a film: losing the focus, being hidden or minimised does not stop it (a
// second window on a display without a window manager would otherwise stop it for good), while the
// pause key still does.
TEST_F(WindowAppTest, AReplayPlaysOnWhenTheWindowLosesFocus) {
  const std::string file = std::string(PELLMORA_SOURCE_DIR) + "/tests/data/replays/mode1.replay";
  Open({"--replay", file});
  Frames(5);
  for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED}) {
    const int64_t frames = app->GetRunner().FramesStepped();
    Window(what);
    Frames(10);
    EXPECT_FALSE(app->IsPaused()) << int(what);
    EXPECT_EQ(app->GetRunner().FramesStepped(), frames + 10) << int(what);
  }
  Key(SDLK_p);
  app->Tick(Frame());
  ASSERT_TRUE(app->IsPaused());
  const int64_t paused = app->GetRunner().FramesStepped();
  Frames(10);
  EXPECT_EQ(app->GetRunner().FramesStepped(), paused);
  Key(SDLK_p);
  app->Tick(Frame());
  EXPECT_FALSE(app->IsPaused());
  for (int i = 0; i < 40000 && !app->ReplayOver(); ++i) app->Tick(Frame());
  EXPECT_EQ(app->Finish(), 0) << "every state hash as recorded";
}

// A replay that goes another way exits 1 in the window and headless; a damaged file exits 2 in both,
// before any window opens.
TEST_F(WindowAppTest, AReplayThatGoesAnotherWayOrABadFileIsReported) {
  const fs::path good = dataDir / "good.replay", other = dataDir / "other.replay", cut = dataDir / "cut.replay";
  const std::string binary = std::string("'").append(PELLMORA_BINARY).append("'");
  ASSERT_EQ(ExitStatus(binary + " --headless --mode 0 --frames 200 --tap-every 15 --record '" + good.string() +
                       "' > /dev/null"),
            0);
  const std::string bytes = ReadFile(good);
  ASSERT_GT(bytes.size(), 60u);
  // The first span's menu action (header 44 bytes, span count 4, then frames 4, dt 4, buttons 1, menu 1):
  // another mode's button.
  ASSERT_EQ(bytes[57], static_cast<char>(MenuAction::StartMode0));
  WriteFile(other, WithByte(bytes, 57, static_cast<char>(MenuAction::StartMode1)));
  WriteFile(cut, bytes.substr(0, bytes.size() - 5));

  Open({"--replay", other.string()});
  for (int i = 0; i < 400 && !app->ReplayOver(); ++i) app->Tick(Frame());
  ASSERT_TRUE(app->ReplayOver());
  EXPECT_EQ(app->Finish(), 1);
  EXPECT_LT(app->GetRunner().FramesStepped(), 200) << "it stops at the first hash that differs";
  app.reset();

  EXPECT_EQ(ExitStatus(binary + " --headless --replay '" + other.string() + "' > /dev/null 2>&1"), 1);
  EXPECT_EQ(ExitStatus(binary + " --headless --replay '" + cut.string() + "' > /dev/null 2>&1"), 2);
  const fs::path err = dataDir / "err.txt";
  EXPECT_EQ(ExitStatus("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + binary + " --replay '" + cut.string() +
                       "' --data-dir '" + dataDir.string() + "' 2> '" + err.string() + "'"),
            2);
  EXPECT_NE(ReadFile(err).find("pellmora: "), std::string::npos) << ReadFile(err);
}

// The real program, as a player or a script starts it.
class WindowBinaryTest : public ::testing::TestWithParam<int> {};

TEST_P(WindowBinaryTest, WritesAScreenshotOfEachMode) {
  fs::path dir = FreshDir("binary" + std::to_string(GetParam()));
  fs::path png = dir / "shot.png";
  std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(PELLMORA_BINARY) +
                    "' --screenshot '" + png.string() + "' --mode " + std::to_string(GetParam()) +
                    " --frames 40 --tap-every 15 --data-dir '" + dir.string() + "' 2> '" + (dir / "stderr.txt").string() +
                    "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << ReadFile(dir / "stderr.txt");
  EXPECT_EQ(ReadFile(dir / "stderr.txt"), "") << "a screenshot that works says nothing on standard error";
  SDL_Surface* s = LoadPngRgba(png);
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_EQ(s->w, 1280);
  EXPECT_EQ(s->h, 720);
  EXPECT_GT(DistinctColours(s), 40);
  // The cube shows in the first character's colour (the fresh data folder picks character 1).
  SceneLoad scene = LoadGameScene();
  ASSERT_TRUE(scene.scene) << scene.error;
  const Look* look = scene.scene->FindLook(scene.scene->characters.at(0).look);
  ASSERT_NE(look, nullptr);
  const Rgba cube = Palette::ToRgba(look->fill);
  EXPECT_GT(PixelsNear(s, cube, false), 400) << "pixels in the cube's colour";
  SDL_FreeSurface(s);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

INSTANTIATE_TEST_SUITE_P(Modes, WindowBinaryTest, ::testing::Values(0, 1, 2),
                         [](const auto& info) { const auto& c = info.param; return CaseName("mode", c); });

// The installed icon: the first character's cube on a clear square, drawn by the game's own code.
TEST(WindowBinary, DrawsTheIconAsTheFirstCharactersCube) {
  fs::path dir = FreshDir("icon");
  const fs::path png = dir / "icon.png", err = dir / "stderr.txt";
  const std::string cmd = "env -u DISPLAY -u SDL_VIDEODRIVER '" + std::string(PELLMORA_BINARY) + "' --icon '" +
                          png.string() + "' --icon-size 64 2> '" + err.string() + "'";
  ASSERT_EQ(ExitStatus(cmd), 0) << cmd << "\n" << ReadFile(err);
  EXPECT_EQ(ReadFile(err), "");
  SDL_Surface* s = LoadPngRgba(png);
  ASSERT_NE(s, nullptr) << IMG_GetError();
  ASSERT_EQ(s->w, 64);
  ASSERT_EQ(s->h, 64);
  EXPECT_EQ(PixelAt(s, 0, 0).a, 0) << "the corners are clear";
  EXPECT_EQ(PixelAt(s, 63, 63).a, 0) << "the corners are clear";
  SceneLoad scene = LoadGameScene();
  ASSERT_TRUE(scene.scene) << scene.error;
  const Look* look = scene.scene->FindLook(scene.scene->characters.at(0).look);
  ASSERT_NE(look, nullptr);
  const Rgba cube = Palette::ToRgba(look->fill);
  EXPECT_GT(PixelsNear(s, cube, true), 64 * 64 / 3) << "most of the square is the cube, in its colour";
  SDL_FreeSurface(s);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

// The page's maskable icon: a square of sky to every edge, the cube whole inside the middle circle of
// 80% that a launcher's crop keeps.
TEST(WindowBinary, DrawsTheMaskableIconOnSkyWithTheCubeInsideTheSafeCircle) {
  fs::path dir = FreshDir("maskable");
  const fs::path png = dir / "icon.png", err = dir / "stderr.txt";
  const std::string cmd = "env -u DISPLAY -u SDL_VIDEODRIVER '" + std::string(PELLMORA_BINARY) + "' --icon '" +
                          png.string() + "' --icon-size 512 --icon-maskable 2> '" + err.string() + "'";
  ASSERT_EQ(ExitStatus(cmd), 0) << cmd << "\n" << ReadFile(err);
  SDL_Surface* s = LoadPngRgba(png);
  ASSERT_NE(s, nullptr) << IMG_GetError();
  ASSERT_EQ(s->w, 512);
  SceneLoad scene = LoadGameScene();
  ASSERT_TRUE(scene.scene) << scene.error;
  const Rgba cube = Palette::ToRgba(scene.scene->FindLook(scene.scene->characters.at(0).look)->fill);
  int opaque = 0, cubeOutside = 0, cubeInside = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const SDL_Color c = PixelAt(s, x, y);
      opaque += c.a == 255;
      const bool isCube = std::abs(c.r - cube.r) < 6 && std::abs(c.g - cube.g) < 6 && std::abs(c.b - cube.b) < 6;
      const float dx = static_cast<float>(x) + 0.5f - 256, dy = static_cast<float>(y) + 0.5f - 256;
      (dx * dx + dy * dy <= 0.4f * 512 * 0.4f * 512 ? cubeInside : cubeOutside) += isCube;
    }
  EXPECT_EQ(opaque, 512 * 512) << "nothing is see-through";
  const SDL_Color corner = PixelAt(s, 0, 0);
  EXPECT_EQ((std::array<int, 3>{corner.r, corner.g, corner.b}),
            (std::array<int, 3>{Palette::kSkyBlue.r, Palette::kSkyBlue.g, Palette::kSkyBlue.b}));
  EXPECT_GT(cubeInside, 512 * 512 / 6) << "the cube is big enough to read";
  EXPECT_EQ(cubeOutside, 0) << "no part of the cube is cropped away";
  SDL_FreeSurface(s);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

// An X server of the test's own. Xvfb picks a free display itself and writes its number once it takes
// connections (-displayfd), so nothing waits a fixed time and two servers started at once never clash.
class XServer {
 public:
  // Empty when the server is up; otherwise what went wrong.
  std::string Start(const fs::path& log, const char* screen = "1280x720x24") {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return "no pipe";
    pid = ::fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
      ::dup2(ready[1], 3);  // not close-on-exec: Xvfb writes the display there
      int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
      }
      ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", nullptr);
      ::_exit(127);
    }
    ::close(ready[1]);
    std::string number;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (number.find('\n') == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
      pollfd waiting{ready[0], POLLIN, 0};
      if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) == 0) break;
      char bytes[16];
      const ssize_t got = ::read(ready[0], bytes, sizeof bytes);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      number.append(bytes, static_cast<size_t>(got));
    }
    ::close(ready[0]);
    if (number.find('\n') == std::string::npos) return "Xvfb gave no display within 120 s: " + ReadLog(log);
    display = ":";
    display += number.substr(0, number.find('\n'));
    return "";
  }
  ~XServer() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
  const std::string& Display() const { return display; }

 private:
  static std::string ReadLog(const fs::path& log) {
    std::ifstream in(log);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  pid_t pid = -1;
  std::string display;
};

// A real X window: the program plays a timed run and writes a screenshot under Xvfb.
TEST(WindowBinary, PlaysInARealWindowUnderXvfb) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
  fs::path dir = FreshDir("xvfb");
  XServer server;
  const std::string problem = server.Start(dir / "xvfb.log");
  ASSERT_EQ(problem, "");
  fs::path out = dir / "stats.txt", err = dir / "stderr.txt", png = dir / "shot.png";
  // Under the sanitizers the OpenGL driver must stay loaded until LeakSanitizer looks: unloaded at SDL's
  // exit, what only its own data pointed to shows as our leak (tools/sanitized_suite.sh sets this).
  const char* preload = std::getenv("PELLMORA_GAME_PRELOAD");
  const std::string game = preload ? "env LD_PRELOAD='" + std::string(preload) + "' " : "";
  const std::string run = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy DISPLAY=" + server.Display() + " " + game +
                          "'" + std::string(PELLMORA_BINARY) + "' --data-dir '" + dir.string() + "'";
  std::string play = run + " --mode 2 --frames 30 --tap-every 10 --stats > '" + out.string() + "' 2> '" +
                     err.string() + "'";
  ASSERT_EQ(std::system(play.c_str()), 0) << play << "\n" << ReadFile(err);
  EXPECT_EQ(ReadFile(err), "") << "a window that works says nothing on standard error";
  std::string stats, benchStats;
  if (FILE* f = std::fopen(out.string().c_str(), "r")) {
    char line[512] = {};
    if (std::fgets(line, sizeof line, f)) stats = line;
    if (std::fgets(line, sizeof line, f)) benchStats = line;
    std::fclose(f);
  }
  EXPECT_NE(stats.find("frames=30 "), std::string::npos) << stats;
  // What bench/window_cpu.sh and bench/first_frame.sh read.
  long long dropped = -1, firstFrameClock = 0;
  double cpuPerDraw = -1;
  ASSERT_EQ(std::sscanf(benchStats.c_str(), "window: dropped=%lld cpu_ms_per_draw=%lf first_frame_clock_us=%lld",
                        &dropped, &cpuPerDraw, &firstFrameClock),
            3)
      << benchStats;
  EXPECT_GE(dropped, 0);
  EXPECT_LE(dropped, 30);
  EXPECT_GT(cpuPerDraw, 0);
  EXPECT_GT(firstFrameClock, 1'700'000'000'000'000LL) << "microseconds of the wall clock";

  std::string shot = run + " --mode 0 --frames 20 --screenshot '" + png.string() + "' 2> '" + err.string() + "'";
  ASSERT_EQ(std::system(shot.c_str()), 0) << shot << "\n" << ReadFile(err);
  SDL_Surface* s = LoadPngRgba(png);
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_GT(DistinctColours(s), 40);
  SDL_FreeSurface(s);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

// An environment variable set for one scope and put back after it.
class EnvFor {
 public:
  EnvFor(const char* name, const std::string& value) : name(name) {
    if (const char* old = std::getenv(name)) before = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvFor() {
    if (before)
      ::setenv(name, before->c_str(), 1);
    else
      ::unsetenv(name);
  }

 private:
  const char* name;
  std::optional<std::string> before;
};

// Within 64 of each other in every channel: the same colour give or take the scaling's blur.
bool Near(uint32_t rgb, SDL_Color c) {
  auto near = [](uint32_t channel, Uint8 want) { return std::abs(static_cast<int>(channel & 0xff) - want) < 64; };
  return near(rgb >> 16, c.r) && near(rgb >> 8, c.g) && near(rgb, c.b);
}

// A real X window on a server without a window manager, 1920x1080: resized to 800x600, then F11 and
// F11 again. SDL may believe a full-screen request took effect when nothing carried it out, so what the
// X server shows is read past SDL: the window's real size and its pixels. Each time the picture covers
// the window, made for its shape, and it is the whole frame, the HUD's band along the top included, as
// the same frame drawn into a texture has it.
TEST_F(WindowAppTest, UnderXvfbAResizedWindowGoingFullScreenShowsTheWholePicture) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
  if (!Testing::CanReadXWindows()) GTEST_SKIP() << "built without libX11, so the X window cannot be read";
  XServer server;
  ASSERT_EQ(server.Start(dataDir / "xvfb.log", "1920x1080x24"), "");
  // Under the sanitizers Mesa's driver must stay mapped until LeakSanitizer looks, in this process too
  // (tools/sanitized_suite.sh names it): unmapped at SDL's exit, what only its data pointed to shows as ours.
  if (const char* preload = std::getenv("PELLMORA_GAME_PRELOAD")) {
    std::istringstream libraries(preload);
    for (std::string library; libraries >> library;) ::dlopen(library.c_str(), RTLD_NOW | RTLD_NODELETE);
  }
  EnvFor video("SDL_VIDEODRIVER", "x11"), display("DISPLAY", server.Display());
  struct CloseFirst {  // the window goes before its X server, even when an assertion ends the test early
    std::unique_ptr<WindowApp>& app;
    ~CloseFirst() { app.reset(); }
  } closeFirst{app};
  Open();
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  Press("Mode1Btn");
  Frames(2);
  app->Draw();  // drawn at the window's first size first, as a player sees it before resizing it
  SDL_Window* window = app->Shell().Window();
  // Each change waits on the X server's own answer: the size it reports stays the same over a few
  // rounds of events (generous limits; XSync makes every round wait for the server).
  auto settle = [&](int wantW, int wantH) {
    int w = 0, h = 0, same = 0, lastW = -1, lastH = -1;
    for (int round = 0; round < 2000 && same < 20; ++round) {
      EXPECT_EQ(Testing::XWindowSize(window, w, h), "");
      app->PumpEvents();
      same = w == lastW && h == lastH && (wantW == 0 || (w == wantW && h == wantH)) ? same + 1 : 0;
      lastW = w;
      lastH = h;
    }
    return std::pair{w, h};
  };
  SDL_SetWindowSize(window, 800, 600);
  ASSERT_EQ(settle(800, 600), std::pair(800, 600)) << "the server took the new size";
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round == 0 ? "resized to 800x600" : round == 1 ? "after F11" : "after F11 again");
    if (round > 0) {
      Key(SDLK_F11);
      app->Tick(Frame());
    }
    const auto [w, h] = settle(0, 0);
    app->PumpEvents();
    app->Draw();
    Testing::XWindowImage shown;
    ASSERT_EQ(Testing::ReadXWindow(window, shown), "");
    ASSERT_EQ(shown.width, w);
    SDL_Surface* frame = app->CaptureFrame();
    ASSERT_NE(frame, nullptr);
    // The picture is the window's shape, in whole logical pixels: it covers the window.
    const double scale = static_cast<double>(w) / frame->w;
    EXPECT_NEAR(h / scale, frame->h, 1.5) << "a " << frame->w << "x" << frame->h << " picture in a " << w << "x" << h << " window";
    const double left = (w - frame->w * scale) / 2, top = (h - frame->h * scale) / 2;
    auto alikeAt = [&](int lx, int ly) {
      const int x = static_cast<int>(left + lx * scale), y = static_cast<int>(top + ly * scale);
      return Near(shown.At(x, y), PixelAt(frame, lx, ly));
    };
    int samples = 0, alike = 0;
    for (int ly = 10; ly < frame->h; ly += 20)
      for (int lx = 10; lx < frame->w; lx += 20) {
        ++samples;
        alike += alikeAt(lx, ly);
      }
    // The HUD's band along the top (score, coins, the pause button): the points of it that are not sky.
    const SDL_Color sky = PixelAt(frame, frame->w / 2, 4);
    const uint32_t skyRgb = static_cast<uint32_t>(sky.r) << 16 | static_cast<uint32_t>(sky.g) << 8 | sky.b;
    int hudSamples = 0, hudAlike = 0;
    for (int ly = 2; ly < 100; ly += 4)
      for (int lx = 2; lx < frame->w; lx += 4) {
        if (Near(skyRgb, PixelAt(frame, lx, ly))) continue;
        ++hudSamples;
        hudAlike += alikeAt(lx, ly);
      }
    EXPECT_GT(hudSamples, 200) << "the HUD shows";
    SDL_FreeSurface(frame);
    EXPECT_GT(alike, samples * 9 / 10) << "of " << samples << " points, in a " << w << "x" << h << " window";
    EXPECT_GT(hudAlike, hudSamples * 9 / 10) << "of " << hudSamples << " points along the top";
  }
}

// Without a display (and without the runtime folder Wayland looks for) the player reads one line of
// ours, and nothing from the libraries under SDL.
TEST(WindowBinary, WithoutADisplayItSaysSoInOneLine) {
  fs::path dir = FreshDir("nodisplay");
  const fs::path err = dir / "stderr.txt";
  for (const std::string display : {"", "DISPLAY=:97 "}) {
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER " + display +
                            "'" + std::string(PELLMORA_BINARY) + "' --data-dir '" + dir.string() + "' 2> '" +
                            err.string() + "'";
    EXPECT_EQ(ExitStatus(cmd), 1) << cmd;
    const std::string said = ReadFile(err);
    EXPECT_EQ(said.rfind("pellmora: no display to show the window on (", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

// SIGTERM, or SIGHUP when the terminal it was started from closes: the window closes as the player
// closes it, the progress saved and the recording written, and the recording plays back.
TEST(WindowBinary, ASignalClosesTheWindowWithTheProgressSavedAndTheRecordingWritten) {
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const fs::path dir = FreshDir("signal" + std::to_string(signal));
    const fs::path save = dir / "progress.sav", rec = dir / "run.replay", err = dir / "stderr.txt";
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::setenv("SDL_VIDEODRIVER", "dummy", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(errFd, STDERR_FILENO);
      // Mode 0 without a tap: the cube meets the first column, and the game over saves the progress.
      ::execl(PELLMORA_BINARY, PELLMORA_BINARY, "--data-dir", dir.c_str(), "--record", rec.c_str(), "--mode", "0",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!fs::exists(save) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool over = fs::exists(save);
    fs::remove(save);  // the progress the signal saves is a file of its own
    ::kill(pid, signal);
    ASSERT_TRUE(over) << "no game over within two minutes: " << ReadFile(err);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(err);
    EXPECT_TRUE(fs::exists(save)) << "the progress is saved as the window closes";
    std::string error;
    auto replay = ReplayReader::Load(rec.string(), error);
    ASSERT_TRUE(replay) << error;
    EXPECT_GT(replay->TotalFrames(), 1u);
    const std::string play = "'" + std::string(PELLMORA_BINARY) + "' --headless --replay '" + rec.string() + "'";
    EXPECT_EQ(ExitStatus(play + " > /dev/null"), 0) << play;
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
}

// The window's replay ends with the headless replay's summary line; standard output that cannot take it
// is reported, exit 1.
TEST(WindowBinary, AReplaysSummaryThatCannotBeWrittenIsReported) {
  const fs::path dir = FreshDir("replayfull");
  const fs::path rec = dir / "run.replay", err = dir / "stderr.txt";
  const std::string binary = "'" + std::string(PELLMORA_BINARY) + "'";
  ASSERT_EQ(ExitStatus(binary + " --headless --frames 20 --tap-every 7 --record '" + rec.string() + "' > /dev/null"), 0);
  const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + binary + " --replay '" + rec.string() +
                          "' --data-dir '" + dir.string() + "' > /dev/full 2> '" + err.string() + "'";
  EXPECT_EQ(ExitStatus(cmd), 1) << cmd;
  EXPECT_EQ(ReadFile(err), "pellmora: cannot write the summary line to standard output (No space left on device)\n");
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

TEST(WindowBinary, RefusesAScreenshotThatIsNotPng) {
  std::string cmd = std::string("SDL_VIDEODRIVER=dummy '") + PELLMORA_BINARY + "' --screenshot shot.bmp 2>/dev/null";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace Pellmora

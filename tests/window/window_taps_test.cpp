// Taps, keys, touches and gamepads in the window, and leaving it: focus, hiding, pausing.
#include "tests/window/window_test_support.h"

namespace Pellmora {
namespace {

TEST_F(WindowAppTest, ATouchAndItsMouseCopyGiveOneTap) {
  Open();
  Press("Mode1Btn");
  Frames(15);  // the cube is under way
  const PlayerController* cube = app->Front().Session().GetRunner().engine().FindWithTag("Player")->GetComponent<PlayerController>();
  ASSERT_FALSE(cube->IsDash);
  Touch(0.5f, 0.6f);
  ClickAt({640, 432}, SDL_TOUCH_MOUSEID);  // SDL's mouse copy of the same touch
  app->Tick(Frame());
  EXPECT_EQ(app->Front().Session().DashTaps(), 1);
  EXPECT_TRUE(cube->IsDash) << "the game saw the tap";
  ClickAt({640, 432}, SDL_TOUCH_MOUSEID);  // a copy arriving a frame late is still no tap
  Frames(10);
  EXPECT_EQ(app->Front().Session().DashTaps(), 1);
  ClickAt({640, 432});  // a real click is
  app->Tick(Frame());
  EXPECT_EQ(app->Front().Session().DashTaps(), 2);
}

TEST_F(WindowAppTest, LosingFocusStopsSteppingAndATapGoesOn) {
  Open();
  Press("Mode1Btn");
  Frames(5);
  const int64_t frames = app->Front().Session().GetRunner().FramesStepped();
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  for (int i = 0; i < 4; ++i) app->Tick(0.5);
  EXPECT_TRUE(app->Front().Screens().Paused());
  EXPECT_EQ(app->Front().Session().GetRunner().FramesStepped(), frames);
  EXPECT_EQ(State(), GameState::Playing) << "the game's own state is not touched";

  ClickAt({640, 360});
  app->Tick(0.5);  // the tap resumes; the half second spent paused does not turn into steps
  EXPECT_FALSE(app->Front().Screens().Paused());
  EXPECT_EQ(app->Front().Session().GetRunner().FramesStepped(), frames);
  EXPECT_EQ(app->Front().Session().DashTaps(), 0) << "the tap that resumes is not a dash";
  app->Tick(Frame());
  EXPECT_EQ(app->Front().Session().GetRunner().FramesStepped(), frames + 1);
}

TEST_F(WindowAppTest, HidingOrMinimisingPausesAndTheKeysToggleIt) {
  for (Uint8 what : {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED}) {
    Open();
    Press("Mode3Btn");
    Window(what);
    app->Tick(Frame());
    EXPECT_TRUE(app->Front().Screens().Paused()) << int(what);
    Key(SDLK_ESCAPE);
    app->Tick(Frame());
    EXPECT_FALSE(app->Front().Screens().Paused()) << int(what);
    Key(SDLK_p);
    app->Tick(Frame());
    EXPECT_TRUE(app->Front().Screens().Paused()) << int(what);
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

  touchAt(*app->Front().ButtonCentre("Mode1Btn"));
  ASSERT_EQ(Showing(), MenuLayer::Screen::InGame);
  Frames(2);
  EXPECT_TRUE(namesNoKey(app->DrawnWords())) << "in play: " << app->DrawnWords();
  touchAt(*app->Front().ButtonCentre("PauseBtn"));
  ASSERT_TRUE(app->Front().Screens().Paused());
  words = app->DrawnWords();
  EXPECT_TRUE(namesNoKey(words)) << "paused: " << words;
  EXPECT_NE(words.find("TAP TO GO ON"), std::string::npos) << words;
  EXPECT_EQ(words.find("VIBRATE"), std::string::npos) << "the desktop has no vibration to set: " << words;
  touchAt({640, 200});
  ASSERT_FALSE(app->Front().Screens().Paused());
  ReachGameOver();
  words = app->DrawnWords();
  EXPECT_TRUE(namesNoKey(words)) << "game over: " << words;
  EXPECT_NE(words.find("TAP TO RETRY"), std::string::npos) << words;

  Key(SDLK_LEFT);
  app->Tick(0);
  EXPECT_NE(app->DrawnWords().find("TAP OR SPACE TO RETRY"), std::string::npos) << app->DrawnWords();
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
  ASSERT_NE(app->Front().Screens().Focused(), nullptr);
  EXPECT_EQ(app->Front().Screens().Focused()->name, "Mode1Btn");
  pad.Press(*app, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(app->Front().Screens().Focused()->name, "Mode2Btn");
  pad.Press(*app, SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(app->Front().Session().HasGame());
  EXPECT_EQ(PlayerRun().gameMode, GameMode::Sheets);
  EXPECT_EQ(State(), GameState::Playing);

  // In play any face button dashes and Start pauses; on the pause screen a face button goes on.
  Frames(15);
  pad.Press(*app, SDL_CONTROLLER_BUTTON_X);
  EXPECT_EQ(app->Front().Session().DashTaps(), 1);
  pad.Press(*app, SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(app->Front().Screens().Paused());
  pad.Press(*app, SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(app->Front().Screens().Paused());

  // Game over: a face button retries after the guard; the d-pad reaches HOME.
  ReachGameOver();
  Frames(static_cast<int>(GameOverScreen::kRetryGuard / Frame()) + 3);
  const int loads = app->Front().Session().GetRunner().engine().SceneLoads();
  pad.Press(*app, SDL_CONTROLLER_BUTTON_Y);

  Frames(10);
  EXPECT_EQ(app->Front().Session().GetRunner().engine().SceneLoads(), loads + 1);
  EXPECT_EQ(State(), GameState::Playing);
  ReachGameOver();
  pad.Press(*app, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad.Press(*app, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(app->Front().Screens().Focused()->name, "HomeBtn");
  pad.Press(*app, SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(app->Front().Screens().OnStartScreen());
  EXPECT_FALSE(app->Front().Session().HasGame());
}

}  // namespace
}  // namespace Pellmora

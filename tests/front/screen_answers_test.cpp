// Each screen answers with what the player chose and changes nothing itself: the front end acts.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

#include "app/front/draw/canvas.h"
#include "app/front/draw/scene_painter.h"
#include "app/front/screens/game_over_screen.h"
#include "app/front/screens/in_game_screen.h"
#include "app/front/screens/pause_screen.h"
#include "app/front/screens/power_up_timers.h"
#include "app/front/screens/start_screen.h"
#include "app/front/screens/boards_screen.h"
#include "app/front/screens/name_screen.h"
#include "app/run/game_scene.h"
#include "gameplay/flow/run_state.h"
#include "platform/services/services.h"

namespace Pellmora {
namespace {

// A game around the screens that only answers their questions; nothing it says changes.
struct StillView : UiView {
  // The view holds the address of the fixture's flag, not a copy of it, so a test can flip `touch`
  // halfway and the same view answers the new value at once. The flag must outlive the view.
  explicit StillView(const bool* touch) : touch(touch) {}
  const bool* touch;
  int64_t GiftWait(int) const override { return 0; }
  std::optional<int64_t> Daily() const override { return std::nullopt; }
  int64_t DailyBest(int) const override { return 0; }
  int64_t RunCoins() const override { return 0; }
  // Only character 1 is open, so any other index the picker reaches gives the locked case.
  bool Unlocked(int character) const override { return character == 1; }
  int Price(int) const override { return 100; }
  bool ScoredIn(int) const override { return true; }
  int DrawCap() const override { return 0; }
  // The two channels answer different levels, so a screen that reads the wrong channel starts from
  // the wrong number.
  int Volume(AudioChannel channel) const override { return channel == AudioChannel::Music ? 100 : 40; }
  bool Muted() const override { return false; }
  bool Suspended() const override { return false; }
  bool FullScreen() const override { return false; }
  bool TouchInput() const override { return *touch; }
  bool CanVibrate() const override { return false; }
  bool Vibrates() const override { return false; }
  bool ReducedMotion() const override { return false; }
  // With no desk to read, the boards screen still has to switch its tabs and answer BACK.
  const BoardDesk* Board() const override { return nullptr; }
  std::string_view PlayerName() const override { return name; }
  bool CanSubmit() const override { return false; }
  int64_t Today() const override { return 20820; }
  // Empty until a test sets it. PlayerName() hands out a view into this string, so a view taken
  // earlier must not be used after a new name is assigned.
  std::string name;  // the player's name on the board
};

class ScreenAnswers : public ::testing::Test {
 protected:
  // The painter can be made only from a loaded scene, hence the optional. A failed load stops
  // here, before the scene is dereferenced, and gtest then skips the test's body.
  void SetUp() override {
    ASSERT_TRUE(load.scene) << load.error;
    painter.emplace(*load.scene);
    player.characters.SetCharacters(load.scene->characters);
  }
  UiContext Ui(float time = 0) {
    return UiContext{canvas, view, player, run, nullptr, *painter, timers, 1280, 720, time};
  }
  // The answer to a tap on the centre of the screen's control `name`.
  Answer TapOn(ScreenUnit& screen, std::string_view name, float time = 0) {
    // A missing control is reported by name but does not stop the test: the tap then falls on the
    // default point instead of going through a null pointer.
    const Button* b = screen.FindButton(name);
    EXPECT_NE(b, nullptr) << name;
    FrameInput in;
    in.tap = true;
    in.tapAt = b ? b->Centre() : Pt{};
    UiContext ui = Ui(time);
    return screen.Update(ui, in);
  }

  // Declared before the painter built from it, so the painter is destroyed first.
  SceneLoad load = LoadGameScene();
  std::optional<ScenePainter> painter;
  Canvas canvas;
  bool touch = false;  // the player plays by touch
  StillView view{&touch};
  PowerUpTimers timers;
  Services player;
  RunState run;
};

TEST_F(ScreenAnswers, TheStartScreensControlsAnswerWithTheirChoice) {
  StartScreen start;
  UiContext ui = Ui();
  start.Init(ui);
  // Buttons count from one and the answers from zero: Mode1Btn gives 0, Mode3Btn gives 2. std::get
  // throws when the answer is of another kind, so a wrong kind fails the test as well.
  EXPECT_EQ(std::get<Choice::Mode>(TapOn(start, "Mode1Btn")).mode, 0);
  EXPECT_EQ(std::get<Choice::Mode>(TapOn(start, "Mode3Btn")).mode, 2);
  EXPECT_TRUE(std::get<Choice::Daily>(TapOn(start, "DailyBtn")).on) << "off now: the tap turns it on";
  EXPECT_TRUE(std::get<Choice::Mute>(TapOn(start, "SoundBtn")).on) << "sound on now: the tap mutes";
  EXPECT_TRUE(std::holds_alternative<Choice::FullScreen>(TapOn(start, "FullScreenBtn")));
  // Nobody acts on this answer, so the 2 that UNLOCK gives next has to come from what the screen
  // itself now shows. The order of these taps matters.
  EXPECT_EQ(std::get<Choice::Character>(TapOn(start, "CharNextBtn")).index, 2);
  // Character 2 is locked in this view: the picker shows it, and UNLOCK asks to buy it.
  EXPECT_EQ(std::get<Choice::Unlock>(TapOn(start, "UnlockBtn")).index, 2);
  EXPECT_EQ(std::get<Choice::Character>(TapOn(start, "CharTile1")).index, 1);
}

TEST_F(ScreenAnswers, AModeKeyAnswersOnTheStartAndGameOverScreens) {
  StartScreen start;
  GameOverScreen over;
  // A braced list in a range-for needs one element type, hence the casts to the common base.
  for (ScreenUnit* screen : {static_cast<ScreenUnit*>(&start), static_cast<ScreenUnit*>(&over)}) {
    UiContext ui = Ui();
    screen->Init(ui);
    FrameInput in;
    // The key already carries the mode's index, so 1 comes back as 1, where Mode1Btn answers 0.
    in.modeKey = 1;
    EXPECT_EQ(std::get<Choice::Mode>(screen->Update(ui, in)).mode, 1);
  }
}

// D turns the day's course on or off as the DAILY button does, and the button names its key as the mode
// buttons name theirs; to a finger it names none.
TEST_F(ScreenAnswers, TheDailyKeyAnswersAsItsButtonAndTheButtonNamesIt) {
  StartScreen start;
  UiContext ui = Ui();
  start.Init(ui);
  FrameInput d;
  d.dailyKey = true;
  EXPECT_TRUE(std::get<Choice::Daily>(start.Update(ui, d)).on);
  // Reset drops the texts of the draw before. The newline put in front lets a first text match
  // too, and the newlines around D keep the D of a longer word from matching.
  auto lines = [&] {
    canvas.Reset();
    start.Draw(ui);
    std::string all(canvas.Texts());
    return "\n" + all;
  };
  EXPECT_NE(lines().find("\nD\n"), std::string::npos) << "its key, alone in its corner";
  touch = true;
  EXPECT_EQ(lines().find("\nD\n"), std::string::npos);
}

TEST_F(ScreenAnswers, ThePauseScreensButtonsAnswerWithTheNextSetting) {
  PauseScreen pause;
  UiContext ui = Ui();
  pause.Init(ui);
  const Choice::Volume music = std::get<Choice::Volume>(TapOn(pause, "MusicBtn"));
  EXPECT_EQ(music.channel, AudioChannel::Music);
  // The expected step comes from NextVolume itself, so this pins which level the screen steps
  // from, not the steps.
  EXPECT_EQ(music.percent, NextVolume(100));
  const Choice::Volume effects = std::get<Choice::Volume>(TapOn(pause, "EffectsBtn"));
  EXPECT_EQ(effects.channel, AudioChannel::Effects);
  EXPECT_EQ(effects.percent, NextVolume(40));
  EXPECT_EQ(std::get<Choice::DrawCap>(TapOn(pause, "FpsBtn")).fps, NextDrawCap(0));
  EXPECT_TRUE(std::get<Choice::Calm>(TapOn(pause, "MotionBtn")).on);
  EXPECT_TRUE(std::holds_alternative<Choice::Home>(TapOn(pause, "HomeBtn")));
  EXPECT_TRUE(std::holds_alternative<Choice::Resume>(TapOn(pause, "ResumeBtn")));
  FrameInput away;
  away.tap = true;
  away.tapAt = {4, 4};
  EXPECT_TRUE(std::holds_alternative<Choice::Resume>(pause.Update(ui, away))) << "a tap away from the buttons goes on";
}

TEST_F(ScreenAnswers, TheGameOverScreenRetriesOnATapAwayOnlyAfterItsGuard) {
  GameOverScreen over;
  UiContext ui = Ui(10);
  over.Init(ui);
  FrameInput away;
  away.tap = true;
  away.tapAt = {4, 4};
  // The guard runs from the time given to Init, here 10. Half of it later the tap is swallowed; a
  // tenth past its end the same tap restarts.
  UiContext early = Ui(10 + GameOverScreen::kRetryGuard * 0.5f);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(over.Update(early, away))) << "the tap that ended the run";
  UiContext later = Ui(10 + GameOverScreen::kRetryGuard + 0.1f);
  EXPECT_TRUE(std::holds_alternative<Choice::Restart>(over.Update(later, away)));
  // Time 10 is the very moment of Init: the guard holds back stray taps only, not the buttons.
  EXPECT_TRUE(std::holds_alternative<Choice::Home>(TapOn(over, "HomeBtn", 10)));
  EXPECT_TRUE(std::holds_alternative<Choice::Restart>(TapOn(over, "RestartBtn", 10)));
}

TEST_F(ScreenAnswers, InPlayATapDashesAndThePauseControlPauses) {
  InGameScreen play;
  UiContext ui = Ui();
  play.Init(ui);
  // A tap anywhere else dashes, so the control has to be tried before the tap is taken as a dash.
  EXPECT_TRUE(std::holds_alternative<Choice::Pause>(TapOn(play, "PauseBtn")));
  FrameInput tap;
  tap.tap = true;
  tap.tapAt = {640, 500};
  EXPECT_EQ(std::get<Choice::Dash>(play.Update(ui, tap)).from, DashFrom::Tap);
  FrameInput space;
  space.space = true;
  EXPECT_EQ(std::get<Choice::Dash>(play.Update(ui, space)).from, DashFrom::Space);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(play.Update(ui, FrameInput{})));
}

// The name entry answers the name typed once it keeps the rule, and nothing before; the name kept comes
// up again to be changed (after a board said it is another player's); BACK answers Back.
TEST_F(ScreenAnswers, TheNameEntryAnswersANameThatKeepsTheRule) {
  NameScreen screen;
  UiContext ui = Ui();
  screen.Init(ui);
  for (const char* key : {"NameKeyA", "NameKeyL"}) EXPECT_TRUE(std::holds_alternative<std::monostate>(TapOn(screen, key)));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(TapOn(screen, "NameOkBtn"))) << "two letters are too few";
  // Traced from "AL": the space gives "AL ", the minus "AL -", DEL takes the minus off again, and
  // 9 makes "AL 9".
  TapOn(screen, "NameSpaceBtn");
  TapOn(screen, "NameKeyMinus");
  TapOn(screen, "NameDelBtn");
  TapOn(screen, "NameKey9");
  const Answer ok = TapOn(screen, "NameOkBtn");
  ASSERT_TRUE(std::holds_alternative<Choice::Name>(ok));
  EXPECT_EQ(std::get<Choice::Name>(ok).View(), "AL 9");
  // OK left the typed text in place. Four characters stand already, so eight of the twenty Zs fit
  // and the other twelve are dropped.
  for (int i = 0; i < 20; ++i) TapOn(screen, "NameKeyZ");
  EXPECT_EQ(screen.Typed(), "AL 9ZZZZZZZZ") << "twelve characters at most";
  EXPECT_TRUE(std::holds_alternative<Choice::Back>(TapOn(screen, "NameBackBtn")));

  // Set before Init, which brings the kept name up. A new screen is used because the first still
  // holds its own text.
  view.name = "TAKEN_1";
  NameScreen again;
  again.Init(ui);
  EXPECT_EQ(again.Typed(), "TAKEN_1");
  // "TAKEN_1 " has eight characters, well within the limit, so only the space at the end can be
  // what holds OK back.
  TapOn(again, "NameSpaceBtn");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(TapOn(again, "NameOkBtn"))) << "a space at the end";
}

TEST_F(ScreenAnswers, TheBoardsScreenSwitchesItsTablesAndAnswersBack) {
  BoardsScreen screen;
  UiContext ui = Ui();
  screen.Init(ui);
  // Switching tables stays inside the screen, so the front end gets no answer to act on.
  for (const char* tab : {"BoardMode1Btn", "BoardDailyBtn"}) EXPECT_TRUE(std::holds_alternative<std::monostate>(TapOn(screen, tab)));
  EXPECT_EQ(screen.FindButton("BoardDailyBtn")->label, "TODAY");
  EXPECT_TRUE(std::holds_alternative<Choice::Back>(TapOn(screen, "BoardsBackBtn")));
}

}  // namespace
}  // namespace Pellmora

// The menu layer drives the game controller: mode buttons start a run (or restart one that ended), the
// game-over screen follows a death by one second of game time, the extra-coin buttons show only before
// the first run since the program started has ended.
#include <gtest/gtest.h>

#include <optional>

#include "app/run/menu_layer.h"
#include "app/run/runner.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/scenery/boundary_controller.h"
#include "platform/engine/collider.h"
#include "platform/services/menu_notifications.h"
#include "platform/services/object_pool.h"
#include "tests/app/game_scene_support.h"

namespace Pellmora::Testing {
namespace {

struct ModeSetCount {
  int raised = 0;
  void Heard() { ++raised; }
  Connection heard;
  explicit ModeSetCount(Engine& world)
      : heard(MenuNotifications::Of(world).ModeSet.Connect<&ModeSetCount::Heard>(this)) {}
};

struct DeathClock {
  const Engine& world;
  double at = -1;
  void Died() { at = world.GameTime(); }
  Connection died;
  explicit DeathClock(Engine& world)
      : world(world), died(RunState::Of(world).PlayerDied.Connect<&DeathClock::Died>(this)) {}
};

class Menu : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = GameSceneFile();
    ASSERT_NE(scene, nullptr);
  }
  // Sets the mode before Build, so the scene comes up with it and a button's effect shows as a
  // change from a chosen value. Replacing the runner destroys the one before it, so a test may
  // call this repeatedly.
  void Start(GameMode modeBefore = GameMode::Course) {
    runner.emplace(*scene);
    RunState::Of(runner->engine()).gameMode = modeBefore;
    runner->Build(11);
    ASSERT_NE(runner->Menu(), nullptr);
  }
  // This accessor and the ones after it look their object up again at each call. A reload builds
  // the scene anew, so a reference kept across it would point into the old scene.
  MenuLayer& Layer() { return *runner->Menu(); }
  GameManager& Gm() { return *GameManager::In(runner->engine()); }
  PlayerController& Cube() { return *runner->engine().FindWithTag("Player")->GetComponent<PlayerController>(); }
  float Left() { return BoundaryController::In(runner->engine())->LeftEdge(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runner->Step();
  }
  // The added half rounds to the nearest frame: at 30 frames a second 0.2 s is about 6 frames, and
  // a quotient of 5.9999 would be cut to 5 without it.
  int FramesFor(float seconds) { return static_cast<int>(seconds / runner->FrameTime() + 0.5f); }
  // A hazard over the cube: it dies in this frame's contacts.
  void Kill() {
    GameObject* rock = runner->engine().CreateObject("TestRock", "Obstacle");
    rock->transform.SetPosition(Cube().transform().position());
    // Centred on the cube and 3 by 20 units large, so the two still overlap if the cube moves a
    // little in the step that finds the contact. The caller must run that step.
    rock->AddComponent<BoxCollider>()->size = {3, 20};
  }

  const SceneFile* scene = nullptr;
  std::optional<Runner> runner;
};

TEST_F(Menu, AModeButtonSetsTheModeAnnouncesItAndStarts) {
  using enum GameMode;
  // Button names count from 1 and modes from 0, so Mode1Btn gives Course. The mode buttons start
  // from a different mode, so one that set nothing would fail; the other rows keep their mode, and
  // mode1btn shows that letter case counts.
  struct Case {
    const char* button;
    GameMode before, after;
  } cases[] = {{"Mode1Btn", Boss, Course}, {"Mode2Btn", Course, Sheets}, {"Mode3Btn", Course, Boss},
               {"PlayBtn", Sheets, Sheets}, {"mode1btn", Boss, Boss},   {"", Course, Course}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Start(c.before);
    float startX = Cube().transform().position().x;
    // Must come after Start, which makes the engine it listens to, and before the press. It goes
    // at the end of each pass, ahead of the engine that the next Start replaces.
    ModeSetCount modeSet(runner->engine());
    Layer().PressButton(c.button);
    EXPECT_EQ(RunState::Of(runner->engine()).gameMode, c.after);
    EXPECT_EQ(modeSet.raised, 1) << "an unknown name still announces the mode";
    EXPECT_EQ(Gm().GetGameState(), GameState::Playing) << "and still starts";
    EXPECT_EQ(Layer().CurrentScreen(), MenuLayer::Screen::InGame);
    // The controller answered the announcement before the start: modes 1 and 2 move the cube.
    float expectedX = c.after == Course ? startX : Left() + 0.65f;
    EXPECT_FLOAT_EQ(Cube().transform().position().x, expectedX);
  }
}

TEST_F(Menu, AButtonPressedAfterGameOverPlaysTheNewModeAfterTheReload) {
  Start();
  Layer().PressButton("Mode1Btn");
  Frames(10);
  Layer().EndAction();
  ASSERT_EQ(Gm().GetGameState(), GameState::GameOver);
  // Taken before the press, so the loop below sees the reload as a change of this count.
  int loads = runner->engine().SceneLoads();

  Layer().PressButton("Mode3Btn");
  EXPECT_EQ(RunState::Of(runner->engine()).gameMode, GameMode::Boss);
  EXPECT_EQ(Gm().GetGameState(), GameState::GameOver) << "the old scene does not start again";
  int frames = 0;
  while (runner->engine().SceneLoads() == loads && frames < 100) {
    runner->Step();
    ++frames;
  }
  ASSERT_EQ(runner->engine().SceneLoads(), loads + 1);
  EXPECT_EQ(frames, FramesFor(MenuLayer::restartDelay)) << "the reload waits 0.2 s";
  EXPECT_EQ(Layer().CurrentScreen(), MenuLayer::Screen::InGame) << "a restart shows no start screen";

  runner->Step();
  EXPECT_EQ(Gm().GetGameState(), GameState::Playing);
  EXPECT_EQ(RunState::Of(runner->engine()).gameMode, GameMode::Boss);
  EXPECT_FLOAT_EQ(Cube().transform().position().x, Left() + 0.65f);
  Frames(3);  // the wall goes up 0.05 s in
  int wall = 0;
  float wallX = BoundaryController::In(runner->engine())->RightEdge() + 0.2f;
  ObjectPool::In(runner->engine())->ForEachOwned([&](const std::string& type, GameObject* o) {
    // The comparison is exact, which works only while the columns stand where they were placed:
    // nothing has touched the wall yet. The active check leaves out pooled columns that are not in
    // play.
    if (type == "StoneColumn" && o->activeInHierarchy() && o->transform.position().x == wallX) ++wall;
  });
  EXPECT_EQ(wall, 3);  // two columns and their foot under the ground
}

TEST_F(Menu, TheGameOverScreenShowsOneSecondOfGameTimeAfterDeath) {
  Start();
  Layer().PressButton("Mode2Btn");
  Frames(5);
  DeathClock death(runner->engine());
  Kill();
  runner->Step();
  ASSERT_GE(death.at, 0) << "the cube died";
  ASSERT_EQ(Gm().GetGameState(), GameState::GameOver);
  double shownAfter = -1;
  for (int i = 0; i < 60 && shownAfter < 0; ++i) {
    EXPECT_NE(Layer().CurrentScreen(), MenuLayer::Screen::Start);
    runner->Step();
    if (Layer().CurrentScreen() == MenuLayer::Screen::GameOver) shownAfter = runner->engine().GameTime() - death.at;
    else EXPECT_EQ(Layer().CurrentScreen(), MenuLayer::Screen::InGame);
  }
  EXPECT_GE(shownAfter, MenuLayer::gameOverDelay - 1e-5);
  // The two bounds leave room for one frame only: with a delay of 1 s at 30 frames a second they
  // accept from 0.99999 to just under 1.03332 s, so a screen one frame late fails.
  EXPECT_LT(shownAfter, MenuLayer::gameOverDelay + runner->FrameTime() - 1e-5) << "in the first frame it is due";
}

TEST_F(Menu, ANewRunOvertakesAGameOverScreenOnItsWay) {
  Start();
  Layer().PressButton("Mode2Btn");
  Layer().EndAction();
  Frames(FramesFor(0.5f));
  // Called directly, because a mode button would reload here instead of starting the old scene.
  // The screen was due 1.0 s after the end and this is at 0.5 s; the further second runs to 1.5 s,
  // past that moment.
  Gm().StartGame();
  EXPECT_EQ(Layer().CurrentScreen(), MenuLayer::Screen::InGame);
  Frames(FramesFor(1.0f));
  EXPECT_EQ(Layer().CurrentScreen(), MenuLayer::Screen::InGame);
}

TEST_F(Menu, ExtraCoinButtonsShowOnlyUntilTheFirstRunHasEnded) {
  Services player;
  RunState kept;  // as the window's player keeps one over its runs
  runner.emplace(*scene, player, &kept);
  runner->Build(11);
  EXPECT_EQ(Layer().CurrentScreen(), MenuLayer::Screen::Start);
  EXPECT_TRUE(Layer().ShowsExtraCoinButtons());
  Layer().PressButton("Mode1Btn");
  EXPECT_FALSE(Layer().ShowsExtraCoinButtons()) << "the start screen is gone";

  Layer().EndAction();
  EXPECT_EQ(RunState::Of(runner->engine()).gameCount, 1);
  Frames(FramesFor(1.0f) + 1);
  EXPECT_EQ(Layer().CurrentScreen(), MenuLayer::Screen::GameOver);
  EXPECT_FALSE(Layer().ShowsExtraCoinButtons());

  // A scene built afresh for the same player shows its start screen, without them; a run of its own
  // (the title screen's demo) has ended no run yet.
  runner.emplace(*scene, player, &kept);
  runner->Build(11);
  EXPECT_EQ(Layer().CurrentScreen(), MenuLayer::Screen::Start);
  EXPECT_FALSE(Layer().ShowsExtraCoinButtons());
  // Replaces the runner that uses the local services and run state. The fixture's runner outlives
  // this test's body, so it must not end the test still referring to them.
  runner.emplace(*scene);
  runner->Build(11);
  EXPECT_TRUE(Layer().ShowsExtraCoinButtons());
}

TEST_F(Menu, TheRestartActionReloadsAndPlaysOnInTheSameMode) {
  Start();
  Layer().PressButton("Mode2Btn");
  Frames(5);
  Layer().EndAction();
  int loads = runner->engine().SceneLoads();
  Layer().RestartAction();
  Frames(FramesFor(MenuLayer::restartDelay) + 1);
  EXPECT_EQ(runner->engine().SceneLoads(), loads + 1);
  EXPECT_EQ(Gm().GetGameState(), GameState::Playing);
  EXPECT_EQ(RunState::Of(runner->engine()).gameMode, GameMode::Sheets);
  EXPECT_EQ(Layer().CurrentScreen(), MenuLayer::Screen::InGame);
}

}  // namespace
}  // namespace Pellmora::Testing

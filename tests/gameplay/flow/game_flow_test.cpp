/*
 * Drives a run through its states, from waiting at the menu to playing, game over and restart, and
 * checks what each mode places when it starts. State changes are heard through the run state,
 * which belongs to the engine and keeps its listeners, mode and restart flag while a reload
 * replaces the controller and the cube. Timed effects show only after enough frames are stepped,
 * so several tests check both before and after the wait.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/support/mini_scene.h"
#include "platform/services/services.h"

namespace Pellmora::Testing {
namespace {

// Keeps each change as a (new, old) pair, so a start reads (Playing, Prepare). The connection
// holds this object's address, so a log must stay where it was built. The list is declared before
// the connection, so it exists before the first change can arrive.
struct StateLog {
  std::vector<std::pair<GameState, GameState>> changes;
  void Record(GameState n, GameState o) { changes.push_back({n, o}); }
  Connection heard;
  explicit StateLog(Engine& world) : heard(RunState::Of(world).GameStateChanged.Connect<&StateLog::Record>(this)) {}
};

TEST(GameFlow, NothingIsAnnouncedBeforeTheMenuStartsTheGame) {
  MiniScene s;
  StateLog log(s.engine);
  s.Start();
  s.Step(10);
  EXPECT_TRUE(log.changes.empty());
  EXPECT_EQ(s.gm->GetGameState(), GameState::Prepare);
  s.gm->SetGameState(GameState::Prepare);
  EXPECT_TRUE(log.changes.empty()) << "setting the current state raises nothing";
  s.Play(0);
  ASSERT_EQ(log.changes.size(), 1u);
  EXPECT_EQ(log.changes[0], std::make_pair(GameState::Playing, GameState::Prepare));
}

TEST(GameFlow, TwoGameOversGiveOneNotificationTwoSoundsAndTwoCounts) {
  MiniScene s;
  s.Start();
  s.Play(1);
  // Connected after Play, so the start of the run is not in the log. The second GameOver finds the
  // state already set and raises nothing, yet still plays its sound and adds to the count.
  StateLog log(s.engine);
  s.gm->GameOver();
  s.gm->GameOver();
  ASSERT_EQ(log.changes.size(), 1u);
  EXPECT_EQ(log.changes[0], std::make_pair(GameState::GameOver, GameState::Playing));
  EXPECT_EQ(Services::Of(s.engine).sound.Plays(SoundId::GameOver), 2);
  EXPECT_EQ(RunState::Of(s.engine).gameCount, 2);
  EXPECT_FALSE(Services::Of(s.engine).sound.IsMusicPlaying());
}

TEST(GameFlow, RestartReloadsAndPlaysOnInTheSameModeWithOneNotification) {
  MiniScene s;
  s.Start();
  s.Play(1);
  s.Step(5);
  s.gm->GameOver();
  GameObject* oldCube = &s.Cube().gameObject();
  (void)oldCube;
  int loads = s.engine.SceneLoads();
  s.gm->RestartGame(0.2f);
  EXPECT_TRUE(RunState::Of(s.engine).isRestart);
  s.Step(5);
  EXPECT_EQ(s.engine.SceneLoads(), loads) << "the reload waits 0.2 s of game time";
  // Connected before the reload, so it would also hear a step from GameOver back to Prepare. The
  // single entry expected below means that reset goes unannounced.
  StateLog log(s.engine);
  s.Step(2);
  ASSERT_EQ(s.engine.SceneLoads(), loads + 1);
  // The new controller placed the cube itself at creation; its first-frame step starts the run.
  EXPECT_EQ(s.Cube().MileStoneList.size(), 1u);
  s.Step();
  ASSERT_EQ(log.changes.size(), 1u);
  EXPECT_EQ(log.changes[0], std::make_pair(GameState::Playing, GameState::Prepare));
  EXPECT_FALSE(RunState::Of(s.engine).isRestart);
  EXPECT_EQ(RunState::Of(s.engine).gameMode, GameMode::Sheets);
  EXPECT_EQ(GameManager::In(s.engine), s.gm);
}

TEST(GameFlow, ModesOneAndTwoPlaceTheCubeAndStandAWall) {
  for (int mode : {1, 2}) {
    MiniScene s;
    s.Start();
    s.Play(mode);
    float left = BoundaryController::In(s.engine)->LeftEdge();
    float right = BoundaryController::In(s.engine)->RightEdge();
    EXPECT_FLOAT_EQ(s.Cube().transform().position().x, left + 0.65f);
    EXPECT_FLOAT_EQ(s.Cube().LimitLeft, left + 0.65f);
    ASSERT_EQ(s.Cube().MileStoneList.size(), 1u);
    EXPECT_FLOAT_EQ(s.Cube().MileStoneList[0], 7.0f);
    EXPECT_EQ(s.pool->InStock("StoneColumn"), 4);
    s.Step(2);  // 0.05 s later
    EXPECT_EQ(s.pool->InStock("StoneColumn"), 1);
    int found = 0;
    for (auto& o : s.engine.Objects()) {
      // Three of the four columns are out; the one left in stock has the same name but is
      // inactive, so it is skipped.
      if (o->name != "StoneColumn" || !o->activeInHierarchy()) continue;
      EXPECT_FLOAT_EQ(o->transform.position().x, right + 0.2f);
      // The heights lie 4 apart, the height of the column's box in course_pieces.h, so such pieces
      // meet end to end.
      float y = o->transform.position().y;
      EXPECT_TRUE(y == -4.0f || y == 0.0f || y == 4.0f) << y;  // the foot, on the ground, on top
      ++found;
    }
    EXPECT_EQ(found, 3);
  }
}

// Mode 5 still moves the state to Playing, but the cube gets no stop point and no column leaves
// the stock.
TEST(GameFlow, AnUnknownModeStartsButPlacesNothing) {
  MiniScene s;
  s.Start();
  s.Play(5);
  s.Step(30);
  EXPECT_EQ(s.gm->GetGameState(), GameState::Playing);
  EXPECT_TRUE(s.Cube().MileStoneList.empty());
  EXPECT_EQ(s.pool->InStock("StoneColumn"), 4);
}

TEST(GameFlow, ModeZeroSeedsTheCourseAtTheLeftEdge) {
  MiniScene s;
  s.Start();
  s.Play(0);
  float left = BoundaryController::In(s.engine)->LeftEdge();
  EXPECT_FLOAT_EQ(RunState::Of(s.engine).mileStones, left + 0.5f);
  EXPECT_FLOAT_EQ(s.Cube().LimitLeft, left + 0.65f);
}

TEST(GameFlow, TheColumnSpawnIsStrict) {
  MiniScene s;
  s.stock.push_back({"Stone", 4});
  s.Start();
  s.Play(0);
  // Hold the cube exactly at the spawn line: nothing is built.
  RunState::Of(s.engine).mileStones = 20;
  // With no forward speed the cube stays on the line at 20 - 1 = 19 while the frame runs. A
  // thousandth further builds one column, 4 or 5 past the old mark.
  s.Cube().speedHor = 0;
  s.Cube().transform().SetPosition({19, 2, 0});
  std::size_t before = s.Cube().MileStoneList.size();
  s.Step();
  EXPECT_EQ(s.Cube().MileStoneList.size(), before);
  s.Cube().transform().SetPosition({19.001f, 2, 0});
  s.Step();
  ASSERT_EQ(s.Cube().MileStoneList.size(), before + 1);
  float x = RunState::Of(s.engine).mileStones;
  EXPECT_TRUE(x == 24 || x == 25) << x;
  EXPECT_FLOAT_EQ(s.Cube().MileStoneList.back(), x + GameManager::distanceDrop);
}

// No frame is stepped before the checks, so the takeover and the destroyed mark must both happen
// while the second controller is being added.
TEST(GameFlow, TheNewestControllerWins) {
  MiniScene s;
  s.Start();
  GameManager* first = s.gm;
  GameObject* second = s.engine.CreateObject("GameManager2");
  auto* gm2 = second->AddComponent<GameManager>();
  EXPECT_EQ(GameManager::In(s.engine), gm2);
  EXPECT_TRUE(first->gameObject().IsDestroyed());
}

// The time scale is set on the engine, not in the scene, so a slowed 0.5 would last into the next
// run unless the new controller put it back to 1.
TEST(GameFlow, ANewControllerRestoresTheTimeScale) {
  MiniScene s;
  s.Start();
  s.engine.SetTimeScale(0.5f);
  s.engine.LoadScene("Main");
  s.Step();
  EXPECT_EQ(s.engine.TimeScale(), 1.0f);
}

}  // namespace
}  // namespace Pellmora::Testing

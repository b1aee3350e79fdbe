// The invariants hold through ordinary play in every mode, and each one, broken on purpose, is named.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "app/run/runner.h"
#include "app/tools/bot.h"
#include "app/tools/invariants.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/player/player_controller.h"
#include "platform/services/object_pool.h"
#include "tests/app/game_scene_support.h"

namespace Pellmora::Testing {
namespace {

// A run of the game's scene in `mode`, played by the bot (or by nobody) for `frames` frames with the
// invariants checked after every one (with the full pools' rules unless `poolsFull` is off). A broken
// rule fails the test unless `expectBreak` is set; then the frame and the message are kept.
class Played {
 public:
  Played(const SceneFile& scene, int mode, int frames, bool poolsFull = true, bool botPlays = true,
         bool expectBreak = false)
      : runner(scene) {
    runner.Build(9);
    runner.PressButton(ModeButton(mode));
    checker.PoolsFull(poolsFull);
    for (int i = 0; i < frames; ++i) {
      runner.engine().input.Clear();
      if (botPlays && bot.Decide(runner.engine(), runner.FrameTime())) runner.engine().input.Tap();
      runner.Step();
      if (!checker.Check(runner.engine())) {
        brokenAt = i + 1;
        if (!expectBreak) ADD_FAILURE() << "frame " << i + 1 << ": " << checker.Failure();
        break;
      }
    }
  }
  Runner runner;
  Bot bot;
  InvariantChecker checker;
  int brokenAt = 0;
};

GameObject* FirstPooled(const Engine& e, bool inStock) {
  GameObject* found = nullptr;
  ObjectPool::In(e)->ForEachOwned([&](const std::string&, GameObject* o) {
    if (!found && o->inPoolStock == inStock) found = o;
  });
  return found;
}

TEST(Invariants, EachBrokenRuleIsNamed) {
  const SceneFile* scene = GameSceneFile();
  ASSERT_TRUE(scene);
  struct Case {
    const char* rule;
    int mode;
    std::function<void(Engine&)> breakIt;
    const char* says;
  } cases[] = {
      {"power count", 0, [](Engine& e) { ++GameManager::In(e)->PowerCount; }, "PowerCount is"},
      {"sheet count", 1, [](Engine& e) { GameManager::In(e)->SheetCount += 5; }, "SheetCount is"},
      {"boss count", 2, [](Engine& e) { GameManager::In(e)->BossCount += 1; }, "BossCount is"},
      {"finite", 0,
       [](Engine& e) {
         GameManager::In(e)->playerController->transform().SetPosition(
             {std::numeric_limits<float>::quiet_NaN(), 1, 0});
       },
       "position: object \"Player\""},
      {"in play", 0, [](Engine& e) { FirstPooled(e, false)->SetActive(false); }, "neither in stock nor in play"},
      {"in stock", 1, [](Engine& e) { FirstPooled(e, true)->SetActive(true); }, "is in stock but active"},
      {"time scale", 2, [](Engine& e) { e.SetTimeScale(0.3f); }, "time scale: 0.3"},
      {"milestone", 0, [](Engine& e) { GameManager::In(e)->playerController->MileStoneList.clear(); },
       "milestones: none is left ahead"},
      {"sheets' stop point", 1, [](Engine& e) { GameManager::In(e)->playerController->MileStoneList.clear(); },
       "has no stop point left"},
      {"boss's stop point", 2, [](Engine& e) { GameManager::In(e)->playerController->MileStoneList.clear(); },
       "has no stop point left"},
  };
  for (const Case& c : cases) {
    Played run(*scene, c.mode, 120);
    ASSERT_TRUE(run.checker.Check(run.runner.engine())) << c.rule << ": " << run.checker.Failure();
    c.breakIt(run.runner.engine());
    EXPECT_FALSE(run.checker.Check(run.runner.engine())) << c.rule;
    EXPECT_NE(run.checker.Failure().find(c.says), std::string::npos) << c.rule << ": " << run.checker.Failure();
  }
}

TEST(Invariants, HoldThroughPlayInEveryMode) {
  const SceneFile* scene = GameSceneFile();
  ASSERT_TRUE(scene);
  // Longer than the liveness rule's minute: the bot keeps something happening in every mode.
  for (int mode = 0; mode < 3; ++mode) Played run(*scene, mode, 2400);
}

// Nobody taps: in mode 1 the sheets wait for ever and nothing else happens, so the rule breaks once a
// minute of game time has passed since the last thing that did (the first wave); without the rule the
// same run holds when the pools are not full. (In mode 2 the boss creeps onto the waiting cube and its
// touches score.)
TEST(Invariants, LivenessBreaksAfterAMinuteOfNothing) {
  const SceneFile* scene = GameSceneFile();
  ASSERT_TRUE(scene);
  const int minute = static_cast<int>(InvariantChecker::kIdleLimit * 30);
  for (int mode : {1}) {
    Played idle(*scene, mode, minute + 300, true, false, true);
    EXPECT_GT(idle.brokenAt, minute) << "mode " << mode;
    EXPECT_LT(idle.brokenAt, minute + 60) << "mode " << mode;
    EXPECT_NE(idle.checker.Failure().find("liveness: nothing happened for 60 s"), std::string::npos)
        << idle.checker.Failure();
    Played unchecked(*scene, mode, minute + 300, false, false, true);
    EXPECT_EQ(unchecked.brokenAt, 0) << unchecked.checker.Failure();
  }
}

}  // namespace
}  // namespace Pellmora::Testing

#pragma once
// The run the bot plays behind the start screen: its own runner, seeded, silent, going through the three
// modes in turn (a run ends when its game-over screen shows or after kRunFrames frames).
//
// Each of its runs is a runner of its own, with its own services (a silent sound player among them) and
// its own run state (the mode, the run count, the course start, the notifications), so the player's
// totals, best score, saved progress and runs never see the demo's; its cube wears the player's
// character.
#include <cstdint>
#include <memory>

#include "app/tools/bot.h"

namespace Pellmora {

class Engine;
class Runner;
struct SceneFile;
struct Services;

class TitleDemo {
 public:
  static constexpr int64_t kRunFrames = 45 * 30;  // a long run gives way to the next mode

  // `scene` and `player` (the player's services, whose pick the demo's cube wears) must outlive the demo;
  // `frameTime` is the step it plays with (0: the scene's own).
  TitleDemo(const SceneFile& scene, const Services& player, uint64_t seed, float frameTime);
  ~TitleDemo();
  TitleDemo(const TitleDemo&) = delete;
  TitleDemo& operator=(const TitleDemo&) = delete;

  // One frame: the bot decides, the runner steps; a finished run makes way for the next mode's.
  void Step();

  const Engine& GetEngine() const;
  float FrameTime() const;
  int Mode() const { return mode; }
  int RunsStarted() const { return runs; }
  int64_t FramesStepped() const { return framesStepped; }  // over all of its runs
  // What its runs won, over all of them.
  int64_t PointsScored() const { return pointsScored; }
  int64_t CoinsCollected() const { return coinsCollected; }

 private:
  void StartRun();

  const SceneFile& scene;
  const uint64_t baseSeed;
  float frameTime;
  const Services& playerServices;
  std::unique_ptr<Runner> runner;
  Bot bot;
  int mode = 0;
  int runs = 0;
  int64_t framesStepped = 0;
  int64_t pointsScored = 0, coinsCollected = 0;
};

}  // namespace Pellmora

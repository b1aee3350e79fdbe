#pragma once
// The run the bot plays behind the start screen: its own runner, seeded, silent, going through the three
// modes in turn (a run ends when its game-over screen shows or after kRunFrames frames).
//
// Its runner has services of its own (a silent sound player among them), so the player's totals, best
// score and saved progress never see the demo's, and its cube wears the player's character. What
// survives a scene reload is static (the game controller's mode, run count and course start) and the
// gameplay events are program-wide, so the window keeps only one scene alive: the demo's while the start
// screen shows; a mode button ends the demo before the player's runner is built. Every touch of the
// demo's scene (build, step, teardown) runs inside a swap that puts the demo's statics and services in
// and the player's back afterwards.
#include <cstdint>
#include <memory>

#include "app/tools/bot.h"
#include "gameplay/flow/game_mode.h"

namespace Pellmora {

class Engine;
class Runner;
struct SceneFile;
struct Services;

class TitleDemo {
 public:
  static constexpr int64_t kRunFrames = 45 * 30;  // a long run gives way to the next mode

  // `scene` must outlive the demo; `frameTime` is the step it plays with (0: the scene's own).
  TitleDemo(const SceneFile& scene, uint64_t seed, float frameTime);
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
  // The game controller's statics, which a run changes and a reload keeps.
  struct Shared {
    GameMode gameMode = GameMode::Course;
    int gameCount = 0;
    float mileStones = 0;
    static Shared Read();
    void Write() const;
  };
  // Puts the demo's values in for its lifetime and the player's back at its end.
  class Swap {
   public:
    explicit Swap(TitleDemo& demo);
    ~Swap();
    Swap(const Swap&) = delete;
    Swap& operator=(const Swap&) = delete;

   private:
    TitleDemo& demo;
    Shared player;
  };

  void StartRun();  // inside a Swap

  const SceneFile& scene;
  const uint64_t baseSeed;
  float frameTime;
  Services& playerServices;  // current when the demo was made
  Shared own;
  std::unique_ptr<Runner> runner;
  Bot bot;
  int mode = 0;
  int runs = 0;
  int64_t framesStepped = 0;
  int64_t pointsScored = 0, coinsCollected = 0;
};

}  // namespace Pellmora

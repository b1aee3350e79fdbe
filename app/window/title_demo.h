#pragma once
// The run the bot plays behind the start screen: its own runner, seeded, silent, going through the three
// modes in turn (a run ends when its game-over screen shows or after kRunFrames frames).
//
// The services, the game controller's statics and the gameplay events are program-wide, so two live
// scenes would hear each other's deaths and state changes. The window therefore keeps only one scene
// alive: the demo's while the start screen shows, and it builds the player's runner when a mode button
// ends the demo. The demo's points, coins, mode and run count still go through the same services; every
// touch of the demo's scene (build, step, teardown) runs inside a swap that puts the demo's own values in
// and the player's back afterwards, so the player's totals, best score and saved progress never see
// them, and whatever the player changes meanwhile (a gift of coins) is kept. The sound backend is
// unplugged for the same span, so the demo plays silently.
#include <array>
#include <cstdint>
#include <memory>

#include "app/tools/bot.h"
#include "platform/services/score_keeper.h"

namespace Pellmora {

class Engine;
class GameObject;
class Runner;
class SoundBackend;
struct SceneFile;

class TitleDemo {
 public:
  static constexpr int64_t kRunFrames = 45 * 30;  // a long run gives way to the next mode

  // `scene` must outlive the demo; `frameTime` is the step it plays with (0: the scene's own);
  // `playerSound` is the backend to plug back in after each of its steps (may be null).
  TitleDemo(const SceneFile& scene, uint64_t seed, float frameTime, SoundBackend* playerSound);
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
  // What its runs won, over all of them: kept from the player's score keeper and wallet.
  int64_t PointsScored() const { return pointsScored; }
  int64_t CoinsCollected() const { return coinsCollected; }

 private:
  // The program-wide values a run changes.
  struct Shared {
    int64_t score = 0, coins = 0, coinsAdded = 0;
    std::array<int64_t, ScoreKeeper::kModes> bests{};
    int scoreMode = 0;  // the mode whose best the points go to
    GameObject* coinParking = nullptr;
    int gameMode = 0, gameCount = 0;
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
  SoundBackend* playerSound;
  Shared own;
  std::unique_ptr<Runner> runner;
  Bot bot;
  int mode = 0;
  int runs = 0;
  int64_t framesStepped = 0;
  int64_t pointsScored = 0, coinsCollected = 0;
};

}  // namespace Pellmora

#pragma once
// WATCH: a run's replay played in the window or the page as if it were played there, on a runner with
// services of its own, so the player's coins and bests never see the watched run's. While it lives its
// services are the current ones (the screens show its score); when it goes, the player's are again
// (app/front/ghost/run_aside.h).
#include <cstdint>

#include "app/front/ghost/run_aside.h"
#include "app/run/runner.h"
#include "app/tools/replay_driver.h"

namespace Pellmora {

class SoundBackend;
struct SceneFile;

class WatchedRun {
 public:
  // `reader` as ReadShownReplay gave it; `character`: the cube the player wears, the watched one too;
  // `sound`: where its sounds play (null: silent).
  WatchedRun(const SceneFile& scene, ReplayReader reader, int character, SoundBackend* sound);
  WatchedRun(const WatchedRun&) = delete;
  WatchedRun& operator=(const WatchedRun&) = delete;

  // One frame of the replay; nothing once it is over.
  void Step();
  // Played to its last frame, or gone another way (its hashes differ from this build's play).
  bool Over() const { return player.Finished() || player.WentAnotherWay(); }
  bool WentAnotherWay() const { return player.WentAnotherWay(); }
  int64_t Score() const;
  const Engine& GetEngine() const;
  Runner& GetRunner() { return runner; }
  float FrameTime() const { return runner.FrameTime(); }

 private:
  RunAside aside;  // first in, last out: the player's values come back after the runner has gone
  Runner runner;
  ReplayPlayer player;
};

}  // namespace Pellmora

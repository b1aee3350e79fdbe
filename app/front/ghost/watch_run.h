#pragma once
// WATCH: a run's replay played in the window or the page as if it were played there, on a runner with
// services and a run state of its own, so the player's coins and bests never see the watched run's; the
// screens show its score from its own services.
#include <cstdint>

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
  Services& GetServices() { return runner.GetServices(); }
  const RunState& Run() const { return RunState::Of(GetEngine()); }
  float FrameTime() const { return runner.FrameTime(); }

 private:
  Runner runner;
  ReplayPlayer player;
};

}  // namespace Pellmora

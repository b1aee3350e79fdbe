#pragma once
// Runs the game's scene frame by frame without a window: build, press a menu button, step with input,
// summarise. The headless command, the tests and the window front end share it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/run/run_counters.h"
#include "gameplay/flow/run_state.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"
#include "scene/scene_file.h"

namespace Pellmora {

class MenuLayer;

// The mode button of a mode: "Mode1Btn" for 0, "Mode2Btn" for 1, "Mode3Btn" for 2.
const char* ModeButton(int mode);

// Which stepped frames (counted from 1) press mouse button 0. Frames must be asked in ascending order.
class TapSchedule {
 public:
  TapSchedule(std::vector<int64_t> ascendingFrames, int64_t every) : at(std::move(ascendingFrames)), every(every) {}
  bool TapsIn(int64_t frame);

 private:
  std::vector<int64_t> at;
  std::size_t next = 0;
  int64_t every = 0;
};

struct RunSummary {
  int64_t frames = 0;
  std::string state;  // the game controller's state, or "none"
  int64_t score = 0, best = 0, coins = 0, deaths = 0;
  std::array<int64_t, kRunCounterCount> counts{};
  std::string Line() const;  // "frames=600 state=Playing score=12 ... columns=9 waves=0 bosses=0"
};

class Runner {
 public:
  // `scene` must outlive the runner: every reload builds from it. The runner plays with a fresh set of
  // services and a fresh run state of its own, or with `shared` and `kept` (the window's player plays
  // all its runs with the player's set, which the saved progress fills, and one run state, whose count
  // of ended runs the start screen reads), and provides them to its engine.
  explicit Runner(const SceneFile& scene);
  Runner(const SceneFile& scene, Services& shared, RunState* kept = nullptr);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // The fixed real frame time; unless set, 1 / the game controller's targetFrameRate, read at Build.
  void SetFrameTime(float seconds);
  float FrameTime() const { return frameTime; }
  // Restart when the game-over screen shows, so the run plays on in the same mode after the reload.
  void RestartOnGameOver(bool on) { restartOnGameOver = on; }

  // Seeds the generator, builds the scene and steps one frame, so every first-frame step has run.
  void Build(uint64_t seed);
  void PressButton(std::string_view name);
  // One frame with whatever input is set on engine().input; with `tap`, mouse button 0 goes down too.
  void Step(bool tap = false);

  Engine& engine() { return world; }
  Services& GetServices() { return services; }
  MenuLayer* Menu();  // the live scene's menu layer, or null
  int64_t FramesStepped() const { return framesStepped; }
  int64_t Deaths() const { return deaths; }
  RunSummary Summary() const;

 private:
  void OnPlayerDied() { ++deaths; }
  void AfterStep();

  std::unique_ptr<Services> ownServices;  // unless shared
  Services& services;
  Engine world;  // after the services: the scene's last hooks may still reach for them
  Connection playerDied;
  const SceneFile& scene;
  float frameTime = 1.0f / 30.0f;
  bool frameTimeSet = false;
  bool restartOnGameOver = false;
  bool restartAsked = false;
  int64_t framesStepped = 0;
  int64_t deaths = 0;
  int sceneLoadSeen = -1;
  MenuLayer* menu = nullptr;
  // Per-scene counts: what the last scenes added up to, and the live scene's last reading.
  std::array<int64_t, kRunCounterCount> finishedScenes{};
  std::array<int64_t, kRunCounterCount> liveScene{};
  std::array<int64_t, kRunCounterCount> atStart{};  // the services' counts when the run began
};

}  // namespace Pellmora

#pragma once
// What the in-game screen shows of the running power-ups: which ones run and how long each has left.
// It watches the cube's flags (and the time scale for slow motion) and counts each one's duration, as
// the scene sets it on the power-up, from the frame its flag came on. The super dash counts steps.
#include <array>
#include <cstdint>

#include "platform/engine/engine.h"

namespace Pellmora {

class PlayerController;
class ScenePainter;
struct Look;

struct RunningPowerUp {
  const char* type = "";        // pool type, "SlowPower"
  const char* label = "";       // short text for the screen, "SLOW"
  const char* effect = "";      // what it does, said once when it is picked up
  const Look* look = nullptr;   // the power-up's own look, drawn as its icon
  bool running = false;
  float duration = 0;           // seconds of game time, from the scene
  double startedAt = 0;         // game time when its flag came on
  float secondsLeft = 0;
  float secondsRunning = 0;     // game time since its flag came on
  int stepsLeft = -1;           // the super dash's remaining steps; -1 for the timed kinds
};

class PowerUpTimers {
 public:
  PowerUpTimers();
  // After every step: finds the scene's cube and durations again after a reload, then reads the flags.
  void Update(const Engine& engine, const ScenePainter& painter);
  const std::array<RunningPowerUp, 5>& Kinds() const { return kinds; }

 private:
  void Rescan(const Engine& engine, const ScenePainter& painter);
  std::array<RunningPowerUp, 5> kinds;
  // The scene the pointers below belong to: a reload, or another runner's engine (the demo's, a new
  // game's, which may even take the old one's address), makes them stale.
  const Engine* engineSeen = nullptr;
  int sceneLoadSeen = -1;
  int64_t frameSeen = 0;
  PlayerController* player = nullptr;
};

}  // namespace Pellmora

#pragma once
// What one run keeps over its scene reloads: the game controller's mode, run count and course start,
// and the notifications of its play. A listener outside the scene (the runner, a trace, the front end)
// connects once and hears every scene's game controller, cube and power-ups. The run's engine holds it
// (Engine::Context): its own, or one the run provides (the window's player keeps one over its runs).
#include "gameplay/flow/game_mode.h"
#include "gameplay/flow/game_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/event.h"

namespace Pellmora {

class PowerUpController;

struct RunState {
  GameMode gameMode = GameMode::Course;
  float mileStones = 0;
  int gameCount = 0;       // runs that ended in a game over
  bool isRestart = false;  // the reload under way is a restart: the new scene starts at once

  Event<GameState, GameState> GameStateChanged;  // (new state, old state)
  Event<> PlayerDied;
  Event<const PowerUpController&> PowerUpPickedUp;
  Event<const PowerUpController&> PowerUpEnded;

  RunState() = default;
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  static RunState& Of(Engine& world) { return world.Context().Emplace<RunState>(); }
  // For a reader: the state of `world`, or a fresh run's while it has none yet.
  static const RunState& Of(const Engine& world) {
    static const RunState fresh;
    const RunState* s = world.Context().Find<RunState>();
    return s ? *s : fresh;
  }
};

}  // namespace Pellmora

#pragma once
// A run played beside the player's (a ghost worked out headless, a replay watched): while it lives, the
// game controller's statics start as a new program's, and when it goes they, the current services and
// the current engine are the player's again. The scene's objects reach for these ambient values, so a
// run of someone else's must not leave its own behind.
#include "gameplay/flow/game_mode.h"

namespace Pellmora {

class Engine;
struct Services;

class RunAside {
 public:
  RunAside();
  ~RunAside();
  RunAside(const RunAside&) = delete;
  RunAside& operator=(const RunAside&) = delete;

 private:
  GameMode gameMode;
  int gameCount;
  float mileStones;
  Services& services;
  Engine* engine;
};

}  // namespace Pellmora

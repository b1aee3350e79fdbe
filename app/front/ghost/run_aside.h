#pragma once
// A run played beside the player's (a ghost worked out headless, a replay watched): while it lives, the
// game controller's statics start as a new program's, and when it goes they and the current services are
// the player's again. The scene's objects reach for these ambient values, so a run of someone else's must
// not leave its own behind. (The current engine is the next scene's to set: one is built right after,
// and the one current before may have gone already.)
#include "gameplay/flow/game_mode.h"

namespace Pellmora {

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
};

}  // namespace Pellmora

#pragma once
// The game's own scene file, read once for all tests, and the statics that survive a scene reload put
// back before each run.
#include <gtest/gtest.h>

#include "app/run/game_scene.h"
#include "gameplay/flow/game_manager.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"
#include "platform/services/sound_player.h"

namespace Pellmora::Testing {

// Null (with the loader's message as a test failure) when the game's scene file is refused.
inline const SceneFile* GameSceneFile() {
  static const SceneLoad load = LoadGameScene();
  if (!load.scene) ADD_FAILURE() << load.error;
  return load.scene ? &*load.scene : nullptr;
}

// The game controller's statics as they are when the program starts. A runner brings fresh services of
// its own, and so does an engine that is given none.
inline void FreshProgram() { GameManager::ResetProgramState(); }

}  // namespace Pellmora::Testing

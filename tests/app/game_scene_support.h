#pragma once
// The game's own scene file, read once for all tests.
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


}  // namespace Pellmora::Testing

#pragma once
// The game's own scene file, read once for all tests, and the program-wide state reset before each run.
#include <gtest/gtest.h>

#include "app/game_scene.h"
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

// The statics and services as they are when the program starts.
inline void FreshProgram() {
  GameManager::ResetProgramState();
  ScoreKeeper::Instance().ResetAll();
  CoinWallet::Instance().ResetAll();
  SoundPlayer::Instance().ResetCounts();
}

}  // namespace Pellmora::Testing

#include "app/front/ghost/run_aside.h"

#include "gameplay/flow/game_manager.h"
#include "platform/services/services.h"

namespace Pellmora {

RunAside::RunAside()
    : gameMode(GameManager::gameMode),
      gameCount(GameManager::GameCount()),
      mileStones(GameManager::mileStones),
      services(Services::Current()) {
  // As a headless replay starts: a program that has played nothing yet. (It is taken between two of
  // the player's scenes, where no restart is on its way.)
  GameManager::ResetProgramState();
}

RunAside::~RunAside() {
  GameManager::gameMode = gameMode;
  GameManager::SetGameCount(gameCount);
  GameManager::mileStones = mileStones;
  services.MakeCurrent();
}

}  // namespace Pellmora

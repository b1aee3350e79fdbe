#include "gameplay/pickups/magnet_power_controller.h"

#include "gameplay/player/player_controller.h"
#include "platform/engine/engine.h"

namespace Pellmora {

void MagnetPowerController::OnContactBegin(Collider& other) {
  if (!TouchedByCube(other) || playerController->IsMagnet) return;
  BeginPickup();
  posItem = ridingOffset;
  playerController->IsMagnet = true;
  TakeEffect("SuctionArea");
  StartRoutine(RunPowerUp());
}

Routine MagnetPowerController::RunPowerUp() {
  float t = 0;
  while (t < Duration && !CubeIsDead()) {
    t += DeltaTime();
    co_await NextFrame{};
  }
  playerController->IsMagnet = false;
  EndPowerUp();
}

}  // namespace Pellmora

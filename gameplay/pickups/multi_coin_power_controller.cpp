#include "gameplay/pickups/multi_coin_power_controller.h"

#include "gameplay/player/player_controller.h"
#include "platform/engine/engine.h"

namespace Pellmora {

void MultiCoinPowerController::OnContactBegin(Collider& other) {
  if (!TouchedByCube(other) || playerController->MultiCoin >= MultiCoin) return;
  BeginPickup();
  playerController->MultiCoin = MultiCoin;
  TakeEffect("CoinPowerEfx");
  StartRoutine(RunPowerUp());
}

Routine MultiCoinPowerController::RunPowerUp() {
  float t = 0;
  while (t < Duration && !CubeIsDead()) {
    t += DeltaTime();
    co_await NextFrame{};
  }
  playerController->MultiCoin = 1;
  EndPowerUp();
}

}  // namespace Pellmora

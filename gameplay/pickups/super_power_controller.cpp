#include "gameplay/pickups/super_power_controller.h"

#include "gameplay/player/player_controller.h"

namespace Pellmora {

void SuperPowerController::OnContactBegin(Collider& other) {
  if (!TouchedByCube(other) || playerController->IsSuper) return;
  BeginPickup();
  playerController->IsSuper = true;
  playerController->StepDash = StepDash;
  TakeEffect("SuperEfx");
  StartRoutine(RunPowerUp());
}

Routine SuperPowerController::RunPowerUp() {
  while (playerController->StepDash >= 1 && !CubeIsDead()) co_await NextFrame{};
  // Nothing to undo: the cube's dash clears IsSuper when its steps run out.
  EndPowerUp();
}

}  // namespace Pellmora

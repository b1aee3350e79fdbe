#include "gameplay/pickups/super_power_controller.h"

#include "gameplay/player/player_controller.h"

namespace Pellmora {

bool SuperPowerController::AlreadyActive() const { return playerController->IsSuper; }

void SuperPowerController::Grant() {
  playerController->IsSuper = true;
  playerController->StepDash = StepDash;
}

// Nothing to undo: the cube's dash clears IsSuper when its steps run out.
void SuperPowerController::Revoke() {}

// Counted in dash steps, not in time.
bool SuperPowerController::Lasts(float /*elapsed*/) const { return playerController->StepDash >= 1; }

}  // namespace Pellmora

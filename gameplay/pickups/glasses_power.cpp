/*
 * Switches the cube's IsGlasses flag on at pickup and off at the end; another pickup is refused
 * while it is set.
 */
#include "gameplay/pickups/glasses_power.h"

#include "gameplay/player/player_controller.h"

namespace Pellmora {

bool GlassesPower::AlreadyActive() const { return playerController->IsGlasses; }

void GlassesPower::Grant() {
  posItem = ridingOffset;
  playerController->IsGlasses = true;
}

void GlassesPower::Revoke() { playerController->IsGlasses = false; }

}  // namespace Pellmora

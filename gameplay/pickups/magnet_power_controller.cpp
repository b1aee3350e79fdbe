/*
 * Keeps the magnet ability as the cube's IsMagnet flag, which Grant sets, Revoke clears and
 * AlreadyActive reads to refuse a second pickup.
 */
#include "gameplay/pickups/magnet_power_controller.h"

#include "gameplay/player/player_controller.h"

namespace Pellmora {

bool MagnetPowerController::AlreadyActive() const { return playerController->IsMagnet; }

void MagnetPowerController::Grant() {
  posItem = ridingOffset;
  playerController->IsMagnet = true;
}

void MagnetPowerController::Revoke() { playerController->IsMagnet = false; }

}  // namespace Pellmora

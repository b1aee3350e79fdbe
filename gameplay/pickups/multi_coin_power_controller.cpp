/*
 * Writes the coin multiplier into the cube and resets it to 1 at the end; with 2 running, another
 * 2 is refused.
 */
#include "gameplay/pickups/multi_coin_power_controller.h"

#include "gameplay/player/player_controller.h"

namespace Pellmora {

bool MultiCoinPowerController::AlreadyActive() const { return playerController->MultiCoin >= MultiCoin; }

void MultiCoinPowerController::Grant() { playerController->MultiCoin = MultiCoin; }

void MultiCoinPowerController::Revoke() { playerController->MultiCoin = 1; }

}  // namespace Pellmora

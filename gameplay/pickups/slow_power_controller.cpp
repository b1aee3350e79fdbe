#include "gameplay/pickups/slow_power_controller.h"

#include "platform/engine/engine.h"

namespace Pellmora {

bool SlowPowerController::AlreadyActive() const { return World().TimeScale() < 1.0f; }

// The new scale applies from the next frame on: this frame's delta time is already made.
void SlowPowerController::Grant() { World().SetTimeScale(slowIndex); }

void SlowPowerController::Revoke() { World().SetTimeScale(1.0f); }

}  // namespace Pellmora

/*
 * Spins the gear about z, scaled by frame time to keep the rate steady.
 */
#include "gameplay/targets/gear_controller.h"

#include "platform/engine/engine.h"

namespace Pellmora {

void GearController::OnUpdate() { transform().Rotate({0, 0, spinSpeed * DeltaTime()}); }

}  // namespace Pellmora

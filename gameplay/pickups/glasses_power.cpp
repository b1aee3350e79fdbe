#include "gameplay/pickups/glasses_power.h"

#include "gameplay/player/player_controller.h"
#include "platform/engine/engine.h"

namespace Pellmora {

void GlassesPower::OnContactBegin(Collider& other) {
  if (!TouchedByCube(other) || playerController->IsGlasses) return;
  BeginPickup();
  posItem = ridingOffset;
  playerController->IsGlasses = true;
  TakeEffect("GlassesLine");
  StartRoutine(RunPowerUp());
}

Routine GlassesPower::RunPowerUp() {
  float t = 0;
  while (t < Duration && !CubeIsDead()) {
    t += DeltaTime();
    co_await NextFrame{};
  }
  playerController->IsGlasses = false;
  EndPowerUp();
}

}  // namespace Pellmora

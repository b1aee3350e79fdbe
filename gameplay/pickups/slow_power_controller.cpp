#include "gameplay/pickups/slow_power_controller.h"

#include "platform/engine/engine.h"

namespace Pellmora {

void SlowPowerController::OnContactBegin(Collider& other) {
  if (!TouchedByCube(other) || World().TimeScale() < 1.0f) return;
  BeginPickup();
  TakeEffect("SlowEfx");
  World().SetTimeScale(slowIndex);
  StartRoutine(RunPowerUp());
}

Routine SlowPowerController::RunPowerUp() {
  // t counts game time, which the slow motion itself scales.
  float t = 0;
  while (t < Duration && !CubeIsDead()) {
    t += DeltaTime();
    co_await NextFrame{};
  }
  World().SetTimeScale(1.0f);
  EndPowerUp();
}

}  // namespace Pellmora

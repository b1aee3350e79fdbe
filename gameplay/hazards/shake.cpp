#include "gameplay/hazards/shake.h"

#include "platform/engine/engine.h"

namespace Pellmora {

Routine ShakeRoutine(Transform& t, Vector3& originalPos, float duration, float amplitude) {
  originalPos = t.position();
  float currentShakeDuration = duration;  // each shake counts down by itself; overlapping shakes share originalPos
  while (currentShakeDuration > 0) {
    // Absolute, not relative: other per-frame motion during the shake does not build up.
    t.SetPosition(originalPos + amplitude * Rng().InsideUnitSphere());
    currentShakeDuration -= DeltaTime();
    co_await NextFrame{};
  }
  t.SetPosition(originalPos);
}

}  // namespace Pellmora

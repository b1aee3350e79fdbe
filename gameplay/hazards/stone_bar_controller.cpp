/*
 * Moves a bar each frame by the direction and speed its group writes into it, and starts a shake
 * on each contact with the cube.
 */
#include "gameplay/hazards/stone_bar_controller.h"

#include "gameplay/flow/game_tags.h"
#include "gameplay/hazards/shake.h"
#include "platform/engine/collider.h"
#include "platform/engine/engine.h"

namespace Pellmora {

void StoneBarController::OnActivate() {
  // The speed is set once only: a bar activated again keeps the value its group last handed over.
  if (activatedBefore) return;
  activatedBefore = true;
  SpeedVer = 3.0f;
}

void StoneBarController::OnUpdate() { transform().Translate(DirVer * SpeedVer * DeltaTime(), Space::Self); }

void StoneBarController::OnContactBegin(Collider& other) {
  if (other.gameObject().tag == Tags::Player) StartRoutine(Shake());
}

Routine StoneBarController::Shake() { return ShakeRoutine(transform(), originalPos, shaking, shakeDuration, shakeAmplitude); }

void StoneBarController::DoShake() { StartRoutine(Shake()); }

}  // namespace Pellmora

#include "gameplay/hazards/obstacle_controller.h"

#include "gameplay/flow/game_tags.h"
#include "gameplay/hazards/course_piece.h"
#include "gameplay/hazards/shake.h"
#include "platform/engine/collider.h"
#include "platform/services/object_pool.h"

namespace Pellmora {

void ObstacleController::OnActivate() {
  // The pool activates its stock once while filling; if the cube did not exist yet, the next activation
  // finds it.
  if (!playerController) playerController = FindPlayerController(World());
  numberShake = 0;
}

void ObstacleController::OnUpdate() {
  if (IsLeftBehind(playerController, transform(), rangeOut))
    ObjectPool::InScene(World()).Return(&gameObject());
}

void ObstacleController::OnContactBegin(Collider& other) {
  if (other.gameObject().tag != Tags::Player || numberShake > 0) return;
  StartRoutine(Shake());
  ++numberShake;
}

Routine ObstacleController::Shake() { return ShakeRoutine(transform(), originalPos, shaking, shakeDuration, shakeAmplitude); }

void ObstacleController::DoShake() { StartRoutine(Shake()); }

}  // namespace Pellmora

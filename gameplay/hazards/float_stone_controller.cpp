/*
 * Floats the stone by moving it each frame and flipping its direction at either bound, while
 * contact with the cube starts a shake routine that works on this object's shared rest position
 * and count.
 */
#include "gameplay/hazards/float_stone_controller.h"

#include "gameplay/flow/game_tags.h"
#include "gameplay/hazards/course_piece.h"
#include "gameplay/hazards/shake.h"
#include "platform/engine/collider.h"
#include "platform/services/object_pool.h"

namespace Pellmora {

void FloatStoneController::OnActivate() {
  if (!playerController) playerController = FindPlayerController(World());
  isUp = Rng().Range(0, 2) == 0;
  dirVer = isUp ? Vector3::Up() : Vector3::Down();
}

void FloatStoneController::OnUpdate() {
  Transform& t = transform();
  t.Translate(dirVer * DeltaTime() * speedVer, Space::Self);
  // The bound is tested after the move, so a stone can overshoot it by one step: at speed 3 and a
  // 0.1 s frame, 4.9 becomes 5.2 before it turns down.
  if (t.position().y >= maxY && isUp) {
    dirVer = Vector3::Down();
    isUp = false;
  }
  if (t.position().y < minY && !isUp) {
    dirVer = Vector3::Up();
    isUp = true;
  }
  if (IsLeftBehind(playerController, t, rangeOut))
    ObjectPool::InScene(World()).Return(&gameObject());
}

void FloatStoneController::OnContactBegin(Collider& other) {
  if (other.gameObject().tag == Tags::Player) StartRoutine(Shake());
}

Routine FloatStoneController::Shake() {
  return ShakeRoutine(transform(), originalPos, shaking, shakeDuration, shakeAmplitude);
}

void FloatStoneController::DoShake() { StartRoutine(Shake()); }

}  // namespace Pellmora

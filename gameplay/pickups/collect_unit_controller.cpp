#include "gameplay/pickups/collect_unit_controller.h"

#include <algorithm>

#include "gameplay/flow/game_manager.h"
#include "gameplay/flow/game_tags.h"
#include "gameplay/hazards/course_piece.h"
#include "platform/engine/engine.h"
#include "platform/services/object_pool.h"

namespace Pellmora {

void CollectUnitController::OnCreate() {
  playerController = FindPlayerController(World());
  IsFollow = false;
  isFixed = false;
}

void CollectUnitController::OnActivate() {
  // A pool filled before the cube existed finds it at the first hand-out instead.
  if (!playerController) playerController = FindPlayerController(World());
  IsFollow = false;
  isFixed = false;
  speedFollow = followSpeed;
  if (RunState::Of(World()).gameMode != GameMode::Course) StartRoutine(FallDown());
}

void CollectUnitController::OnUpdate() {
  if (!playerController) return;
  const Vector3 cube = playerController->transform().position();
  if (isFixed) {
    transform().SetPosition({cube.x + posItem.x, cube.y + posItem.y, 0});
  } else if (IsFollow) {
    const float step = static_cast<float>(speedFollow) * DeltaTime();
    transform().SetPosition(MoveTowards(transform().position(), cube, step));
  }
  if (IsLeftBehind(playerController, transform(), rangeOut)) {
    // A power-up left lying gives back its place among the power-ups in play.
    if (gameObject().tag == Tags::PowerUp) --GameManager::InScene(World()).PowerCount;
    PutAway(gameObject());
  }
}

Routine CollectUnitController::FallDown() {
  co_await Seconds{fallDelay};
  // Something else (the magnet) may start the unit following mid-fall: it stops falling then. A power-up
  // picked up mid-fall rides with the cube and must not sag below its offset.
  while (transform().position().y > 0 && !IsFollow && !isFixed) {
    const Vector3 p = transform().position();
    // Lands on the ground line rather than a little below it.
    transform().SetPosition({p.x, std::max(0.0f, p.y - fallSpeed * DeltaTime()), p.z});
    co_await NextFrame{};
  }
  IsFollow = true;
}

void CollectUnitController::PutAway(GameObject& object) {
  ObjectPool::InScene(object.engine()).Return(&object);
  if (!object.inPoolStock) object.SetActive(false);
}

}  // namespace Pellmora

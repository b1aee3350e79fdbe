/*
 * Sizes its trigger circle for the mode at each activation, carries it along with the cube frame
 * by frame and flags the diamonds it touches, which then move in their own update.
 */
#include "gameplay/pickups/suction_area_controller.h"

#include "gameplay/flow/game_manager.h"
#include "gameplay/flow/game_tags.h"
#include "gameplay/hazards/course_piece.h"
#include "gameplay/pickups/collect_unit_controller.h"
#include "platform/engine/collider.h"

namespace Pellmora {

void SuctionAreaController::OnCreate() {
  playerController = FindPlayerController(World());
  cirCollider = gameObject().GetComponent<CircleCollider>();
}

void SuctionAreaController::OnActivate() {
  // Creation may find no cube; each activation then tries again.
  if (!playerController) playerController = FindPlayerController(World());
  const bool arena = RunState::Of(World()).gameMode != GameMode::Course;
  if (cirCollider) cirCollider->radius = arena ? arenaRadius : courseRadius;
}

void SuctionAreaController::OnUpdate() {
  if (!playerController) return;
  const Vector3 cube = playerController->transform().position();
  transform().SetPosition({cube.x, cube.y + height, 0});
}

void SuctionAreaController::OnContactBegin(Collider& other) {
  if (other.gameObject().tag != Tags::Diamond) return;
  // Leaving the circle does not clear the flag, so a diamond once touched goes on following.
  if (auto* unit = other.gameObject().GetComponent<CollectUnitController>()) unit->IsFollow = true;
}

}  // namespace Pellmora

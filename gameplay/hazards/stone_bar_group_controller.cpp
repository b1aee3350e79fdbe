#include "gameplay/hazards/stone_bar_group_controller.h"

#include "gameplay/hazards/course_piece.h"
#include "gameplay/hazards/stone_bar_controller.h"
#include "platform/services/object_pool.h"

namespace Pellmora {

void StoneBarGroupController::OnActivate() {
  if (!playerController) playerController = FindPlayerController(World());
  if (!activatedBefore) {
    activatedBefore = true;
    for (GameObject* child : gameObject().children()) {
      barTrans.push_back(&child->transform);
      stoneBarController.push_back(child->GetComponent<StoneBarController>());
    }
  }
  // By the end of the wait the course has placed the group.
  StartRoutine(SetStoneBar(0.1f));
}

bool StoneBarGroupController::HasRing() const {
  if (barTrans.size() != 3 || stoneBarController.size() != 3) return false;
  for (const StoneBarController* bar : stoneBarController)
    if (!bar) return false;
  return true;
}

Routine StoneBarGroupController::SetStoneBar(float seconds) {
  co_await Seconds{seconds};
  if (!HasRing()) co_return;
  Vector3 g = transform().position();
  if (g.y < 0) {
    dirVer = Vector3::Up();
    pointer = 2;
    tail = 0;
  } else {
    dirVer = Vector3::Down();
    pointer = 0;
    tail = 2;
  }
  for (StoneBarController* bar : stoneBarController) {
    bar->DirVer = dirVer;
    bar->SpeedVer = speedVer;
  }
  barTrans[0]->SetPosition({g.x, g.y + 0.5f, 0});
  barTrans[1]->SetPosition({g.x, g.y + 5.0f, 0});
  barTrans[2]->SetPosition({g.x, g.y + 9.5f, 0});
}

void StoneBarGroupController::OnUpdate() {
  if (IsLeftBehind(playerController, transform(), rangeOut))
    ObjectPool::InScene(World()).Return(&gameObject());
  // The recycling still runs in this call, on the group now parked in the pool's stock.
  RecycleBar();
}

void StoneBarGroupController::RecycleBar() {
  if (!HasRing()) return;
  Vector3 g = transform().position();
  Transform& bar = *barTrans[static_cast<std::size_t>(pointer)];
  // The direction follows the sign of the group's y, which does not change while the group stands.
  if (g.y < 0) {
    if (bar.position().y > topLimit) {
      tail = pointer + 1 > 2 ? 0 : pointer + 1;
      bar.SetPosition({g.x, barTrans[static_cast<std::size_t>(tail)]->position().y - distance, 0});
      pointer = pointer - 1 < 0 ? 2 : pointer - 1;
    }
  } else if (bar.position().y < botLimit) {
    tail = pointer - 1 < 0 ? 2 : pointer - 1;
    bar.SetPosition({g.x, barTrans[static_cast<std::size_t>(tail)]->position().y + distance, 0});
    pointer = pointer + 1 > 2 ? 0 : pointer + 1;
  }
}

}  // namespace Pellmora

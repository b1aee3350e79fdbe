/*
 * Provides the scene's single boundary and fills its corners from the main camera. The newest one
 * wins: an older boundary is destroyed as this one takes its place.
 */
#include "gameplay/scenery/boundary_controller.h"

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"

namespace Pellmora {

BoundaryController* BoundaryController::In(const Engine& world) { return world.Context().Find<BoundaryController>(); }

void BoundaryController::OnDestroyed() { World().Context().Withdraw(*this); }

void BoundaryController::OnCreate() {
  BoundaryController* older = In(World());
  if (older && older != this) World().Destroy(&older->gameObject());
  World().Context().Provide(*this);
  Engine& e = World();
  const Camera* cam = e.MainCamera();
  // Without a camera the boundary is still provided, but its corners stay at zero, so both edges
  // read 0.
  if (!cam) return;
  auto w = static_cast<float>(e.screenWidth), h = static_cast<float>(e.screenHeight);
  const Vector3 corners[4] = {{0, 0, 0}, {0, h, 0}, {w, h, 0}, {w, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    Vector3 p = cam->ScreenToWorldPoint(corners[i]);
    border[static_cast<std::size_t>(i)] = {p.x, p.y};
  }
}

}  // namespace Pellmora

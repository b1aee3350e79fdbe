/*
 * Places the sun by the boundary's corner, stores its offset from the camera, and restores that
 * offset after each frame's updates.
 */
#include "gameplay/scenery/sun_controller.h"

#include "gameplay/scenery/boundary_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"

namespace Pellmora {

void SunController::OnFirstFrame() {
  if (BoundaryController* boundary = BoundaryController::In(World()))
    transform().SetPosition({boundary->RightEdge() + cornerOffset.x, boundary->TopEdge() + cornerOffset.y, 0});
  // Without a camera the sun keeps its place in the world.
  if (Camera* camera = World().MainCamera()) pos = camera->transform().position() - transform().position();
}

void SunController::OnAfterUpdates() {
  transform().Rotate({0, 0, turnRate * DeltaTime()});
  // With the camera at x = 0 and the sun at 4, pos.x is -4; a camera at 10 puts the sun at 14.
  if (Camera* camera = World().MainCamera()) transform().SetPosition(camera->transform().position() - pos);
}

}  // namespace Pellmora

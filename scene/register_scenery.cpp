/*
 * Registers the scenery behaviours under the names a scene uses for them, with no required fields
 * or extra checks, and adds one rule about creation order.
 */
#include "gameplay/scenery/back_object_pool.h"
#include "gameplay/scenery/boundary_controller.h"
#include "gameplay/scenery/camera_controller.h"
#include "gameplay/scenery/exf_controller.h"
#include "gameplay/scenery/scrolling_bg_controller.h"
#include "gameplay/scenery/sun_controller.h"
#include "scene/field_checks.h"
#include "scene/registration.h"

namespace Pellmora {

void RegisterScenery(BehaviourRegistry& registry) {
  registry.Add<CameraController>("CameraController");
  registry.Add<BoundaryController>("BoundaryController");
  // The later object is named first: the camera must already exist when the BoundaryController's
  // object is created.
  registry.RequireOrder(ObjectMatch::Behaviour("BoundaryController"), ObjectMatch::Camera(),
                        "it measures the screen through the main camera when it is created");
  registry.Add<ScrollingBGController>("ScrollingBGController");
  registry.Add<SunController>("SunController");
  registry.Add<ExfController>("ExfController");
  registry.Add<BackObjectPool>("BackObjectPool");
}

}  // namespace Pellmora

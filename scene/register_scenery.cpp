#include "gameplay/scenery/boundary_controller.h"
#include "gameplay/scenery/camera_controller.h"
#include "scene/field_checks.h"
#include "scene/registration.h"

namespace Pellmora {

void RegisterScenery(BehaviourRegistry& registry) {
  registry.Add<CameraController>("CameraController").Check([](const CameraController& c) {
    return First(Positive(c.smoothTime, "smoothTime"), NotNegative(c.shakeDuration, "shakeDuration"),
                 NotNegative(c.shakeAmount, "shakeAmount"));
  });
  registry.Add<BoundaryController>("BoundaryController");
  registry.RequireOrder(ObjectMatch::Behaviour("BoundaryController"), ObjectMatch::Camera(),
                        "it measures the screen through the main camera when it is created");
}

}  // namespace Pellmora

#include "gameplay/player/player_controller.h"
#include "scene/field_checks.h"
#include "scene/registration.h"

namespace Pellmora {

void RegisterPlayer(BehaviourRegistry& registry) {
  // The speeds have no sensible defaults: only the scene knows the sizes they must fit.
  registry.Add<PlayerController>("PlayerController")
      .Require("speedVer")
      .Require("speedHor")
      .Require("speedDash");
  registry.RequireObject(ObjectMatch::Tag("Player"), "everything that needs the cube finds it by its tag");
}

}  // namespace Pellmora

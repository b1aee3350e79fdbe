#include "scene/registration.h"

namespace Pellmora {

void RegisterGameplay(BehaviourRegistry& registry) {
  RegisterFlow(registry);
  RegisterPlayer(registry);
  RegisterScenery(registry);
  RegisterHazards(registry);
  RegisterTargets(registry);
  RegisterPickups(registry);
  // The pool fills its stock as soon as it is created, and pooled objects find the cube when they are.
  registry.RequireObject(ObjectMatch::Role("pool"), "every spawner takes from the object pool");
  registry.RequireOrder(ObjectMatch::Role("pool"), ObjectMatch::Tag("Player"),
                        "pooled objects look for the cube when they are created");
}

}  // namespace Pellmora

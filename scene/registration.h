#pragma once
// Every gameplay folder registers its behaviours, and what it needs of a scene, in its own file
// (scene/register_<folder>.cpp). RegisterGameplay calls them all; the app adds its own behaviours.
#include "scene/behaviour_registry.h"

namespace Pellmora {

void RegisterFlow(BehaviourRegistry& registry);      // gameplay/flow
void RegisterPlayer(BehaviourRegistry& registry);    // gameplay/player
void RegisterScenery(BehaviourRegistry& registry);   // gameplay/scenery
void RegisterHazards(BehaviourRegistry& registry);   // gameplay/hazards
void RegisterTargets(BehaviourRegistry& registry);   // gameplay/targets
void RegisterPickups(BehaviourRegistry& registry);   // gameplay/pickups

void RegisterGameplay(BehaviourRegistry& registry);

}  // namespace Pellmora

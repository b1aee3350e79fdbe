#pragma once
// What sheets and the boss share: the drop roll of a hit target, and leaving the cube's target list.
#include "platform/engine/math.h"

namespace Pellmora {

class Engine;
class PlayerController;
class Transform;

// At most one object at `at`, in `world`: a diamond when a value drawn is below coinFrequency, otherwise, when a second
// value is at most powerUpFrequency and PowerCount is below powerMax, one of the five power-ups. A power-up
// is counted in PowerCount only when the pool had one to give.
void RollDrop(Engine& world, Vector3 at);

// Takes the target out of the cube's list, once, if it is there.
void LeaveTargetList(PlayerController* player, const Transform& target);

}  // namespace Pellmora

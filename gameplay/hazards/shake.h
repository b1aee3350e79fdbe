#pragma once
// The shake: a short random jitter around where the object stood when the shake began. Stones, floating
// stones, stone bars, sheets and the boss all use this one routine, each with its own duration and amplitude.
#include "platform/engine/math.h"
#include "platform/engine/routine.h"

namespace Pellmora {

class Transform;

// Records `originalPos` inside the starting call, then sets the absolute position originalPos + A * p
// (p a random point inside the unit sphere) once per frame while the countdown lasts, and puts the object
// back at `originalPos` at the end. A duration <= 0 ends at once without moving the object. A shake stopped
// by deactivation leaves the object where it is. `t` and `originalPos` must outlive the routine: they
// belong to the owner, whose routines stop with it.
Routine ShakeRoutine(Transform& t, Vector3& originalPos, float duration, float amplitude);

}  // namespace Pellmora

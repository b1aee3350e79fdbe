#pragma once
// The shake: a short random jitter around where the object stood when the shake began. Stones, floating
// stones, stone bars, sheets and the boss all use this one routine, each with its own duration and amplitude.
#include "platform/engine/math.h"
#include "platform/engine/routine.h"

namespace Pellmora {

class Transform;

// The first of overlapping shakes records `originalPos` inside the starting call; one begun while another
// still jitters the object keeps that rest rather than taking a jittered position for it. `shaking`
// counts the owner's shakes under way. Each shake sets the absolute position originalPos + A * p (p a
// random point inside the unit sphere) once per frame while its own countdown lasts, and the last one to
// end puts the object back at `originalPos`. A duration <= 0 ends at once without moving the object. A
// shake stopped by deactivation leaves the object where it is. `t`, `originalPos` and `shaking` must
// outlive the routine: they belong to the owner, whose routines stop with it.
Routine ShakeRoutine(Transform& t, Vector3& originalPos, int& shaking, float duration, float amplitude);

}  // namespace Pellmora

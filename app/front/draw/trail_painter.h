#pragma once
// Draws an object's trail, oldest point to newest, in the style its look asks for (scene/look.h's
// TrailStyle: bubbles, sparks, stars, wisp; a ribbon otherwise). The trail's points and colours are the
// game's; the style only changes what is drawn along them.
#include "app/front/draw/canvas.h"
#include "platform/engine/math.h"
#include "scene/look.h"

namespace Pellmora {

class TrailRenderer;
struct View;

// `head` is where the object is drawn (the newest point); no piece dips under the screen row `floorY`.
// `time`: real seconds, for the wisp's wave.
void PaintTrail(Canvas& canvas, const TrailRenderer& trail, Vector3 head, const View& view, float floorY,
                TrailStyle style, float time);

}  // namespace Pellmora

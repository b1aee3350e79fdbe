#pragma once
// Whether the play shows under a box of the picture: the cube or anything that can come into its way
// (what kills but the standing stone, what scores), as the scene painter draws it. The in-game hint
// steps aside for it.
#include "app/front/draw/canvas.h"
#include "app/front/draw/scene_painter.h"

namespace Pellmora {

// `box` in the picture's logical pixels. Only the part of a look inside the world's view counts: under
// the view (a taller screen) the earth is drawn over what reaches down past it.
bool PlayMeets(const Engine& engine, const ScenePainter& painter, const View& view, RectF box);

}  // namespace Pellmora

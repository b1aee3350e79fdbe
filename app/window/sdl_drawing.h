#pragma once
// The desktop's back end for the painter: a frame's draw list through SDL's renderer.
#include <SDL.h>

#include "app/front/draw/canvas.h"

namespace Pellmora {

// Draws the list in order (triangles with SDL_RenderGeometry, clears, see-through rectangles with the
// renderer's own fill); the renderer calls it made, for --stats.
int SubmitDrawList(SDL_Renderer* renderer, const DrawList& list);

}  // namespace Pellmora

#pragma once
// The ghost in play: a see-through cube of the player's cube's size where the ghost's path has it, slid
// between its last two steps as the scene's objects are (app/front/draw/step_blend.h).
#include <cstdint>
#include <optional>

#include "app/front/draw/canvas.h"
#include "app/front/draw/scene_painter.h"
#include "app/front/ghost/ghost_path.h"

namespace Pellmora {

inline constexpr Rgba kGhostFill{255, 255, 255, 96};
inline constexpr Rgba kGhostEdge{255, 255, 255, 176};

// The ghost's box on the picture after `step` steps of the player's run, `share` of the way from the
// step before (1: as it stands), for a cube `size` units wide and high with its pivot at `pivot`
// (0..1 from its bottom left); nothing once the ghost's run is over.
std::optional<RectF> GhostBox(const GhostPath& path, int64_t step, float share, const View& view, Vector2 size,
                              Vector2 pivot);

void PaintGhost(Canvas& canvas, const RectF& box);

}  // namespace Pellmora

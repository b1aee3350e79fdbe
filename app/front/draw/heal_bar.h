#pragma once
// The boss's heal points, shown as a small bar of cells over its look: one cell for each point its level
// starts with, those it still has filled. Drawn on screen only, from the boss's own values.
#include "app/front/draw/canvas.h"
#include "app/front/draw/look_painter.h"
#include "scene/look.h"

namespace Pellmora {

class BossController;

// The heal points left and the level's start value; {0, 0} when the boss has no level.
struct HealPoints {
  int left = 0, start = 0;
};
HealPoints HealPointsOf(const BossController& boss);

// Over the look placed at `place` (its horns included), kept inside the picture's top edge.
void DrawHealBar(Canvas& canvas, const Look& look, const LookPlacement& place, Vector2 scale, HealPoints points);

}  // namespace Pellmora

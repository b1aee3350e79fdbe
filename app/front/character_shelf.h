#pragma once
// The shop's shelf: every character in a grid of cells inside a given box, the one the picker shows
// marked, the locked ones greyed with a small lock and their price, so what the coins are for shows at a
// glance however many characters the scene has.
#include "app/front/canvas.h"

namespace Pellmora {

class ScenePainter;
class UiHost;

// Cells in one row for up to four characters, in two rows beyond that.
void DrawCharacterShelf(Canvas& canvas, const UiHost& host, const ScenePainter& painter, RectF area, int shown,
                        float time);

}  // namespace Pellmora

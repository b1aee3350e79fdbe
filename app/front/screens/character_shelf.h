#pragma once
// The shop's shelf: every character in a grid of cells, the one the picker shows marked, the locked
// ones greyed with a small lock and their price, so what the coins are for shows at a glance however
// many characters the scene has. Each cell is a control too (a tap shows that character in the picker).
#include <span>
#include <vector>

#include "app/front/draw/canvas.h"

namespace Pellmora {

class CharacterStore;
class ScenePainter;
class UiView;

constexpr float kShelfGap = 6;
// The rows the shelf takes for `count` characters: one for up to four, two beyond that.
int ShelfRows(int count);
// `count` cells in `rows` rows filling `area`, kShelfGap apart, left to right and then down.
std::vector<RectF> ShelfCells(RectF area, int count, int rows);
// The shelf in its cells, cell i the character i + 1; `shown` is the one the picker shows.
void DrawCharacterShelf(Canvas& canvas, const UiView& view, const CharacterStore& characters, const ScenePainter& painter,
                        std::span<const RectF> cells,
                        int shown, float time);

}  // namespace Pellmora

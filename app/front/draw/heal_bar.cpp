/*
 * Reads a boss's heal points and draws them as a row of cells above its look. HealPointsOf makes
 * the pair DrawHealBar takes; a start of 0, as for a boss whose `point` is no index into its
 * levels, draws nothing.
 */
#include "app/front/draw/heal_bar.h"

#include <algorithm>
#include <cmath>

#include "app/front/draw/palette.h"
#include "gameplay/targets/boss_controller.h"

namespace Pellmora {

HealPoints HealPointsOf(const BossController& boss) {
  if (boss.point < 0 || static_cast<std::size_t>(boss.point) >= boss.bossLevel.size()) return {};
  const int start = boss.bossLevel[static_cast<std::size_t>(boss.point)].healPoint;
  // std::clamp needs its bounds in order, so a level's healPoint must not be negative.
  return {std::clamp(boss.healPoint, 0, start), start};
}

// The filled cells change colour at a third of the start or less: of 9 points, 4 left are still
// green, 3 are not.
void DrawHealBar(Canvas& canvas, const Look& look, const LookPlacement& place, Vector2 scale, HealPoints points) {
  if (points.start <= 0) return;
  // The look's top centre on screen; the horns reach a fifth of its height above it.
  const float w = look.size.x * std::fabs(scale.x) * place.pixelsPerUnit;
  const float h = look.size.y * std::fabs(scale.y) * place.pixelsPerUnit;
  const Pt topCentre = place.At((0.5f - look.pivot.x) * look.size.x, (1 - look.pivot.y) * look.size.y);
  constexpr float kCellH = 8, kPad = 2, kGap = 1;
  const float barW = std::max(w * 0.9f, 24.0f), barH = kCellH + 2 * kPad;
  const float x = topCentre.x - barW * 0.5f;
  const float y = std::max(2.0f, topCentre.y - h * 0.22f - 8 - barH);
  canvas.Rect(x, y, barW, barH, Palette::WithAlpha(Palette::kInk, 210));
  // The gaps lie only between cells: a bar 100 wide with 5 points gives (100 - 4 - 4) / 5 = 18.4
  // each.
  const float cellW = (barW - 2 * kPad - kGap * static_cast<float>(points.start - 1)) / static_cast<float>(points.start);
  // Few points left: the cells turn from green to the warning colour.
  const Rgba full = points.left * 3 > points.start ? Palette::kBluishGreen : Palette::kVermillion;
  const Rgba empty = Palette::WithAlpha(Palette::kWhite, 60);
  for (int i = 0; i < points.start; ++i)
    canvas.Rect(x + kPad + static_cast<float>(i) * (cellW + kGap), y + kPad, cellW, kCellH, i < points.left ? full : empty);
}

}  // namespace Pellmora

#include "app/front/screens/character_shelf.h"

#include <algorithm>
#include <cstdio>

#include "app/front/draw/bitmap_font.h"
#include "app/front/draw/look_painter.h"
#include "app/front/draw/palette.h"
#include "app/front/draw/scene_painter.h"
#include "app/front/screens/screen.h"
#include "platform/services/character_store.h"

namespace Pellmora {

namespace {

constexpr Color kOpenTint{1, 1, 1, 1};
constexpr Color kLockedTint{0.45f, 0.45f, 0.45f, 1};  // a character not bought yet, greyed

// A padlock `size` pixels wide, centred on (x, y): a shackle over a body with a keyhole.
void SmallLock(Canvas& c, float x, float y, float size) {
  const float k = size / 34;
  c.Ring({x, y - 14 * k}, 12 * k, std::max(2.0f, 5 * k), Palette::kInk);
  c.Rect(x - 17 * k, y - 10 * k, 34 * k, 28 * k, Palette::kYellow);
  Pt body[4] = {{x - 17 * k, y - 10 * k}, {x + 17 * k, y - 10 * k}, {x + 17 * k, y + 18 * k}, {x - 17 * k, y + 18 * k}};
  c.Outline(body, 4, std::max(1.5f, 3 * k), Palette::kInk);
  c.Rect(x - 1.5f * k, y, 3 * k, 9 * k, Palette::kInk);
}

// The coin sign beside a price: the wallet's gem in small.
void SmallCoin(Canvas& c, float x, float y) {
  Pt gem[5] = {{x - 6, y - 1}, {x - 3, y - 5}, {x + 3, y - 5}, {x + 6, y - 1}, {x, y + 6}};
  c.ConvexPolygon(gem, 5, Palette::kSkyBlue);
  c.Outline(gem, 5, 1.5f, Palette::kInk);
}

}  // namespace

int ShelfRows(int count) { return count > 4 ? 2 : 1; }

std::vector<RectF> ShelfCells(RectF area, int count, int rows) {
  std::vector<RectF> cells;
  if (count <= 0 || rows <= 0 || area.w <= 0 || area.h <= 0) return cells;  // no room: no shelf
  const int cols = (count + rows - 1) / rows;
  const float cellW = (area.w - kShelfGap * static_cast<float>(cols - 1)) / static_cast<float>(cols);
  const float cellH = (area.h - kShelfGap * static_cast<float>(rows - 1)) / static_cast<float>(rows);
  for (int i = 0; i < count; ++i)
    cells.push_back({area.x + static_cast<float>(i % cols) * (cellW + kShelfGap),
                     area.y + static_cast<float>(i / cols) * (cellH + kShelfGap), cellW, cellH});
  return cells;
}

void DrawCharacterShelf(Canvas& canvas, const UiView& view, const CharacterStore& characters, const ScenePainter& painter,
                        std::span<const RectF> cells,
                        int shown, float time) {
  const auto& list = characters.Characters();
  // The interface's smallest text, which a finger's screen still reads.
  constexpr float kLabelPx = 2;
  const float labelH = BitmapFont::Height(kLabelPx);
  for (std::size_t i = 0; i < list.size() && i < cells.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    const RectF& r = cells[i];
    DrawPanel(canvas, r.x, r.y, r.w, r.h, Palette::WithAlpha(n == shown ? Palette::kYellow : Palette::kPanel, 200));
    const bool open = view.Unlocked(n);
    // The look in the room over the label.
    const float room = r.h - labelH - 8;
    const float lookPx = std::min(r.w, room) * 0.6f, lookY = r.y + 4 + room * 0.5f;
    if (const Look* look = painter.FindLook(list[i].look))
      PaintLook(canvas, *look, FittedPlacement(*look, {r.x + r.w * 0.5f, lookY}, lookPx), open ? kOpenTint : kLockedTint,
                LookMotion{time, 1});
    const float labelY = r.y + r.h - labelH - 4;
    if (open) {
      BitmapFont::DrawCentred(canvas, "OWNED", r.x + r.w * 0.5f, labelY, kLabelPx, Palette::kInk);
    } else {
      SmallLock(canvas, r.x + r.w * 0.5f + lookPx * 0.45f, lookY + lookPx * 0.2f, lookPx * 0.55f);
      char price[16];
      std::snprintf(price, sizeof price, "%d", view.Price(n));
      const float w = BitmapFont::Width(price, kLabelPx);
      // The coin sign beside the price where the cell has room for both.
      const bool coin = w + 16 <= r.w - 4;
      const float left = r.x + (r.w - w - (coin ? 14 : 0)) * 0.5f;
      BitmapFont::Draw(canvas, price, left, labelY, kLabelPx, Palette::kInk);
      if (coin) SmallCoin(canvas, left + w + 10, labelY + labelH * 0.5f);
    }
  }
}

}  // namespace Pellmora

/*
 * Lays the store's characters out in a centred grid and draws each cell from the back forward:
 * panel, look, then either an owned label or a lock and price. The cell size comes first, from the
 * area and the count, and the look, lock and label sizes follow from it. Nothing is kept between
 * calls; ownership and prices are asked of the host on each draw.
 */
#include "app/front/character_shelf.h"

#include <algorithm>
#include <cstdio>

#include "app/front/bitmap_font.h"
#include "app/front/look_painter.h"
#include "app/front/palette.h"
#include "app/front/scene_painter.h"
#include "app/front/screen.h"
#include "platform/services/character_store.h"

namespace Pellmora {

namespace {

constexpr Color kOpenTint{1, 1, 1, 1};
constexpr Color kLockedTint{0.45f, 0.45f, 0.45f, 1};  // a character not bought yet, greyed

// A padlock `size` pixels wide, centred on (x, y): a shackle over a body with a keyhole.
void SmallLock(Canvas& c, float x, float y, float size) {
  // The shape is laid out on a width of 34 and scaled: at size 17, k is 0.5 and the body is 17 by
  // 14 pixels. The line widths have a floor so that a tiny lock keeps its outline.
  const float k = size / 34;
  // Drawn first, so that the body covers the ring's lower part and leaves a shackle.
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

void DrawCharacterShelf(Canvas& canvas, const UiHost& host, const ScenePainter& painter, RectF area, int shown,
                        float time) {
  const auto& list = CharacterStore::Instance().Characters();
  const int count = static_cast<int>(list.size());
  if (count == 0) return;
  // The division rounds up: 5 characters give 2 rows of 3 columns, the last place left blank. An
  // empty list has returned already, so cols is at least 1.
  const int rows = count > 4 ? 2 : 1, cols = (count + rows - 1) / rows;
  constexpr float kGap = 6;
  const float cellW = (area.w - kGap * static_cast<float>(cols - 1)) / static_cast<float>(cols);
  // Capped at 80 pixels; the line below shares the height left over equally above and under the
  // grid.
  const float cellH = std::min(80.0f, (area.h - kGap * static_cast<float>(rows - 1)) / static_cast<float>(rows));
  const float top = area.y + (area.h - cellH * static_cast<float>(rows) - kGap * static_cast<float>(rows - 1)) * 0.5f;
  const float lookPx = std::min(cellW, cellH) * 0.5f;
  const float labelPx = cellH >= 70 ? 2 : 1.5f;
  for (int i = 0; i < count; ++i) {
    // The host and `shown` count characters from 1, the list from 0.
    const int n = i + 1;
    const float x = area.x + static_cast<float>(i % cols) * (cellW + kGap);
    const float y = top + static_cast<float>(i / cols) * (cellH + kGap);
    DrawPanel(canvas, x, y, cellW, cellH, Palette::WithAlpha(n == shown ? Palette::kYellow : Palette::kPanel, 200));
    const bool open = host.Unlocked(n);
    const float lookY = y + cellH * 0.4f;
    // A look the painter doesn't find leaves the picture out, while the label or price is still
    // drawn.
    if (const Look* look = painter.FindLook(list[static_cast<std::size_t>(i)].look))
      PaintLook(canvas, *look, FittedPlacement(*look, {x + cellW * 0.5f, lookY}, lookPx), open ? kOpenTint : kLockedTint,
                LookMotion{time, 1});
    const float labelY = y + cellH - BitmapFont::Height(labelPx) - 4;
    if (open) {
      BitmapFont::DrawCentred(canvas, "OWNED", x + cellW * 0.5f, labelY, labelPx * 0.75f, Palette::kInk);
    } else {
      SmallLock(canvas, x + cellW * 0.5f + lookPx * 0.45f, lookY + lookPx * 0.2f, lookPx * 0.55f);
      char price[16];
      std::snprintf(price, sizeof price, "%d", host.Price(n));
      const float w = BitmapFont::Width(price, labelPx);
      // Price and coin are centred as one group, with 14 pixels set aside for the coin.
      const float left = x + (cellW - w - 14) * 0.5f;
      BitmapFont::Draw(canvas, price, left, labelY, labelPx, Palette::kInk);
      SmallCoin(canvas, left + w + 10, labelY + BitmapFont::Height(labelPx) * 0.5f);
    }
  }
}

}  // namespace Pellmora

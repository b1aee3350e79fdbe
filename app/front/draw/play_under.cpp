#include "app/front/draw/play_under.h"

#include <algorithm>
#include <cmath>

#include "gameplay/flow/game_tags.h"
#include "app/front/draw/look_painter.h"
#include "platform/engine/render.h"

namespace Pellmora {

namespace {

bool InPlay(const GameObject& o, const Look& look) {
  // Built stone (a column, the wall) stands where it is built: its foot, down past the ground line where
  // the bottom's hint lies, never rises into the cube's way.
  if (o.tag == Tags::Obstacle) return !look.detail.Has(LookWord::Bricks);
  return o.tag == Tags::Player || o.tag == Tags::Target || o.tag == Tags::Diamond || o.tag == Tags::PowerUp;
}

}  // namespace

bool PlayMeets(const Engine& engine, const ScenePainter& painter, const View& view, RectF box) {
  // The box, cut to the world's view.
  const float x0 = std::max(box.x, view.left), x1 = std::min(box.x + box.w, view.left + view.width);
  const float y0 = std::max(box.y, view.top), y1 = std::min(box.y + box.h, view.top + view.height);
  if (x0 >= x1 || y0 >= y1) return false;
  for (const auto& owned : engine.Objects()) {
    const GameObject& o = *owned;
    if (o.IsDestroyed() || !o.activeInHierarchy() || o.inPoolStock) continue;
    const SpriteRenderer* sprite = o.GetComponent<SpriteRenderer>();
    if (!sprite || !sprite->visible) continue;
    const Look* look = painter.LookOf(*sprite);
    if (!look || !InPlay(o, *look)) continue;
    // The look's box as drawn, turned with its object (a spinning gear, a tilting boss): the box round
    // its four corners.
    const Vector2 scale = DrawnScale(o, *look);
    const float ppu = view.pixelsPerUnit, a = o.transform.eulerAngles.z * 3.14159265359f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    const Pt at = view.ToScreen(painter.PositionOf(o));
    const float u[2] = {-look->pivot.x * look->size.x * scale.x * ppu, (1 - look->pivot.x) * look->size.x * scale.x * ppu};
    const float v[2] = {-look->pivot.y * look->size.y * scale.y * ppu, (1 - look->pivot.y) * look->size.y * scale.y * ppu};
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (float du : u)
      for (float dv : v) {
        const float x = at.x + c * du - s * dv, y = at.y - (s * du + c * dv);  // y down on screen
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    if (left < x1 && right > x0 && top < y1 && bottom > y0) return true;
  }
  return false;
}

}  // namespace Pellmora

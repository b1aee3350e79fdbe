#pragma once
// Draws one look (scene/look.h) in code: its shape, size, pivot, fill, outline and detail, placed by an
// object's position, scale and rotation and tinted by its sprite colour.
#include <cstdint>

#include "app/front/draw/canvas.h"
#include "platform/engine/math.h"
#include "scene/look.h"

namespace Pellmora {

// Where an object sits on screen: its origin and the screen vectors of one world unit along its own x
// and y (scale and rotation applied, y pointing up in the world).
struct LookPlacement {
  Pt origin;
  Pt ax{1, 0};
  Pt ay{0, -1};
  float pixelsPerUnit = 1;  // unscaled, for stroke widths
  // The part of the screen that shows: long looks (chains, hills, the ground) skip the pieces outside it.
  Pt shownMin{-1e9f, -1e9f}, shownMax{1e9f, 1e9f};
  Pt At(float u, float v) const { return origin + ax * u + ay * v; }
  bool Shows(Pt p, float margin) const {
    return p.x >= shownMin.x - margin && p.x <= shownMax.x + margin && p.y >= shownMin.y - margin &&
           p.y <= shownMax.y + margin;
  }
};

struct LookMotion {
  float time = 0;     // seconds, for sparkles and glows that live only on screen
  uint32_t seed = 0;  // per object, so stones and sparkles are not all alike
};

void PaintLook(Canvas& canvas, const Look& look, const LookPlacement& place, const Color& tint, LookMotion motion);

// A look standing upright, its longer side `px` pixels, its box (whatever its pivot) centred on `centre`:
// an icon, a character in the picker.
LookPlacement FittedPlacement(const Look& look, Pt centre, float px);

}  // namespace Pellmora

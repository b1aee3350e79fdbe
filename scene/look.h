#pragma once
// A look, as the scene file declares it: the front end draws every sprite from one of these, in code.
#include <string>

#include "platform/engine/math.h"

namespace Pellmora {

// A sprite's layer orders the drawing, low first; the scene reader refuses any other. Within a layer the
// object created first is drawn first. Trails are drawn just below the cube's layer.
enum SpriteLayer : int {
  kSkyLayer = 0,  // the sun
  kDecorLayer = 1,
  kGroundLayer = 2,  // and the chains, behind what hangs on them
  kHazardLayer = 3,
  kTargetLayer = 4,
  kPickupLayer = 5,
  kCubeLayer = 6,
  kEffectLayer = 7,
};
inline constexpr int kSpriteLayerCount = 8;

struct Look {
  std::string name;
  // "rect", "roundrect", "circle", "diamond", "gear", "chain", "cube", "sun", "ground", "sheet", "boss",
  // "bar", "icon"; the front end knows how to draw each.
  std::string shape = "rect";
  Vector2 size{1, 1};  // world units at scale 1
  Vector2 pivot{0.5f, 0.5f};  // where the object's origin sits inside the size, 0..1 from bottom-left
  Color fill{1, 1, 1, 1};
  Color outline{0, 0, 0, 1};
  float outlineWidth = 0.04f;
  std::string detail;  // shape-specific: a face ("smile"), an icon ("slow"), a damage level ("cracks:2")
};

}  // namespace Pellmora

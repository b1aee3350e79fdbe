#pragma once
// A look, as the scene file declares it: the front end draws every sprite from one of these, in code.
#include <cstdint>
#include <optional>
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

// How a look is drawn; the scene file names it ("rect", "roundrect", ...: scene/look_words.h) and the
// scene reader refuses a name it does not know, so the front end draws every shape it is given.
enum class LookShape : uint8_t { Rect, RoundRect, Circle, Diamond, Gear, Chain, Cube, Sun, Ground, Sheet, Boss, Bar, Icon };

// The words of a look's detail that stand alone: a mark on a shape ("bricks", "dashed", ...), a cube's
// face ("wink") or a badge's icon ("slow"). A look may carry several.
enum class LookWord : uint8_t {
  Bricks, Stone, Dashed, Ring, Burst, Clock, Reach, Hills,  // marks
  Smile, Wink, Calm, Cat, Robot, Cool, Grin, Boo, Dead,     // the cube's faces (Dead: the run is over)
  Super, Slow, Glasses, Magnet, Coin,                       // a power-up badge's icon ("x2" is Coin too)
};
enum class CubeBody : uint8_t { Block, Ball, Box, Gem, Ghost };       // "body:ball"; Block when unsaid
enum class CubeTop : uint8_t { None, Ears, Stalk, Crown, Antenna };   // "top:ears"
enum class TrailStyle : uint8_t { Ribbon, Bubbles, Sparks, Stars, Wisp };  // "trail:bubbles"

// A look's detail as the scene reader resolved it from the file's words ("wink body:ball trail:bubbles",
// "cracks:2"); shape-specific, and what a shape does not use it ignores.
struct LookDetail {
  uint32_t words = 0;  // one bit per LookWord
  CubeBody body = CubeBody::Block;
  CubeTop top = CubeTop::None;
  TrailStyle trail = TrailStyle::Ribbon;
  std::optional<int> cracks;  // "cracks:N": a stone's or a sheet's damage
  std::optional<int> teeth;   // "teeth:N": a gear's
  std::optional<int> level;   // "level:N": a boss's horns and stripes

  bool Has(LookWord w) const { return (words >> static_cast<unsigned>(w)) & 1u; }
  void Add(LookWord w) { words |= 1u << static_cast<unsigned>(w); }
};

struct Look {
  std::string name;
  LookShape shape = LookShape::Rect;
  Vector2 size{1, 1};  // world units at scale 1
  Vector2 pivot{0.5f, 0.5f};  // where the object's origin sits inside the size, 0..1 from bottom-left
  Color fill{1, 1, 1, 1};
  Color outline{0, 0, 0, 1};
  float outlineWidth = 0.04f;
  LookDetail detail;
};

}  // namespace Pellmora

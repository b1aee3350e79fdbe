#pragma once
// A breakable sheet of mode 1 ("ShortSheet", "LongSheet"). The wave spawner places it at y = 7.5 and sets
// posY and isMove; the sheet falls to posY in 0.4 s, then hangs on its chain or moves up and down with two
// gears. Each touch of the cube costs one heal point and gives 2 points; the last one breaks it: a break
// effect, at most one drop, and the sheet goes back to the pool with everything hanging from it.
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/math.h"
#include "platform/engine/render.h"

namespace Pellmora {

class PlayerController;
class SpriteRenderer;
class GameObject;

class SheetController : public Behaviour {
 public:
  float speedVer = 2.0f;                  // up-and-down speed, units per second
  std::vector<LookId> sheetState;         // look shown while k + 1 heal points remain; its size is the most
  std::array<float, 2> posYGear{0, 0};    // the gears' offsets above the centre when they are attached
  SpriteRenderer* spriteRenderUnit = nullptr;
  PlayerController* playerController = nullptr;
  float posY = 0;       // where the fall ends; set by the spawner right after the take
  int healPoint = 0;    // 0 or less once broken: later contacts are ignored
  float maxY = 4.5f;    // an upward move turns down at or above this
  float minY = 0.5f;    // a downward move turns up at or below this
  float shakeDuration = 0.1f;
  Vector3 originalPos;  // where the object rests while it shakes
  int shaking = 0;        // its shakes under way
  bool isMove = false;  // true: moves with two gears; false: hangs still on the spawner's chain

  static constexpr float shakeAmplitude = 0.15f;
  static constexpr float fallLimit = 2.0f;  // seconds of falling before the fall gives up

  static constexpr auto Fields() {
    return std::tuple{Field("speedVer", &SheetController::speedVer, NotNegative(100)), Field("sheetState", &SheetController::sheetState),
                      Field("posYGear", &SheetController::posYGear, Between(-1000, 1000)), Field("maxY", &SheetController::maxY, Between(-1000, 1000)),
                      Field("minY", &SheetController::minY, Between(-1000, 1000)),
                      Field("shakeDuration", &SheetController::shakeDuration, NotNegative(10))};
  }

  // Each returns a new routine for this sheet without starting it.
  Routine FallDown();
  Routine MoveVer(float _speed);
  Routine ActiveMove();
  Routine Shake();
  Routine DropCollect();

  bool IsBroken() const { return healPoint <= 0; }

 private:
  void OnCreate() override;
  void OnActivate() override;
  void OnContactBegin(Collider& other) override;
  void ShowHealPoints();
  void ReturnAttached();
  void GatherActiveBelow(const GameObject& o);

  std::vector<GameObject*> attached;  // reused by the break, so it allocates nothing in play
};

}  // namespace Pellmora

#pragma once
// Everything the cube can pick up: it rides with the cube while fixed (a running power-up), moves toward
// it while following (a diamond caught by the magnet, any pickup dropped in modes 1 and 2), falls to the
// ground line after it is handed out in modes 1 and 2, and goes back to the pool once the cube is more
// than rangeOut past it. It does not react to contacts: the cube collects diamonds, power-ups pick
// themselves up.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace Pellmora {

class PlayerController;
class GameObject;

class CollectUnitController : public Behaviour {
 public:
  bool IsFollow = false;  // moving toward the cube; the magnet's suction area and the fall set it
  static constexpr float rangeOut = 6.0f;
  static constexpr int followSpeed = 5;        // speedFollow after construction and every activation
  static constexpr float fallDelay = 0.2f;     // a dropped unit hangs this long before it falls
  static constexpr float fallSpeed = 7.5f;     // units per second, down to the ground line y = 0

  Routine FallDown();  // not started; activation starts it in modes 1 and 2

 protected:
  // Leaves the course: back to the pool, or simply put away if the pool does not know its type, so an
  // object that is not pooled cannot be counted out again frame after frame.
  static void PutAway(GameObject& object);

  PlayerController* playerController = nullptr;  // the cube, looked up when the object is created
  int speedFollow = followSpeed;                 // units per second
  bool isFixed = false;                          // riding with the cube at posItem; wins over IsFollow
  Vector2 posItem;                               // offset from the cube while fixed; activation keeps it

 private:
  void OnCreate() override;
  void OnActivate() override;
  void OnUpdate() override;
};

}  // namespace Pellmora

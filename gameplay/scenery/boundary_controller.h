#pragma once
// Measures the screen's four corners in world units once, when created: 0 bottom-left, 1 top-left,
// 2 top-right, 3 bottom-right. It is created before the game controller, which reads it on a restart.
#include <array>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace Pellmora {

class BoundaryController : public Behaviour {
 public:
  // The boundary of the scene `world` plays, or null.
  static BoundaryController* In(const Engine& world);
  std::array<Vector2, 4> border{};

  float LeftEdge() const { return border[0].x; }
  float RightEdge() const { return border[2].x; }
  float TopEdge() const { return border[2].y; }

 private:
  void OnCreate() override;
  // A destroyed boundary must not be found again: a reload measures anew.
  void OnDestroyed() override;
};

// The screen's left and right edges in world units, from the boundary in play in `world`; 0 while there
// is none.
inline float LeftEdge(const Engine& world) {
  const BoundaryController* b = BoundaryController::In(world);
  return b ? b->LeftEdge() : 0.0f;
}
inline float RightEdge(const Engine& world) {
  const BoundaryController* b = BoundaryController::In(world);
  return b ? b->RightEdge() : 0.0f;
}

}  // namespace Pellmora

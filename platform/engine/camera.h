#pragma once
// An orthographic camera looking along +z. The main camera is the first one created in the scene.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace Pellmora {

class Camera : public Component {
 public:
  float orthographicSize = 5;  // half the view's height in world units
  Color background{0.55f, 0.78f, 0.93f, 1};

  float Aspect() const;
  float ViewWidth() const { return 2 * orthographicSize * Aspect(); }
  float ViewHeight() const { return 2 * orthographicSize; }
  // Screen pixels (origin bottom-left) to world; z of the result is the camera's z plus the given depth.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
};

}  // namespace Pellmora

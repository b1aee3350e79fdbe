#pragma once
// The sun: placed just past the screen's top-right corner, it then holds its place on screen whatever the
// camera does, and turns slowly. It moves after the frame's updates, so it sees where the camera went.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace Pellmora {

class SunController : public Behaviour {
 public:
  Vector3 pos;  // the camera's position minus the sun's, taken once
  static constexpr Vector2 cornerOffset{1.0f, -1.0f};  // from the top-right corner
  static constexpr float turnRate = 10.0f;             // degrees per second of game time, about z

 private:
  void OnFirstFrame() override;
  void OnAfterUpdates() override;
};

}  // namespace Pellmora

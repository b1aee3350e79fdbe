#pragma once
// A stone that stands where the course puts it ("Stone", "StoneColumn", and the "Chain" above a hanging
// stone). It never ends the run itself: the cube dies on its "Obstacle" tag, the stone only shakes, once
// per activation. It goes back to the pool once the cube is more than rangeOut past it.
#include <tuple>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/math.h"

namespace Pellmora {

class PlayerController;

class ObstacleController : public Behaviour {
 public:
  PlayerController* playerController = nullptr;  // found at the first activation
  Vector3 originalPos;                           // where the object rests while it shakes
  int shaking = 0;        // its shakes under way
  float shakeDuration = 0.15f;
  static constexpr float rangeOut = 6.0f;
  static constexpr float shakeAmplitude = 0.1f;
  int numberShake = 0;  // shakes started by contact since the last activation

  static constexpr auto Fields() { return std::tuple{Field("shakeDuration", &ObstacleController::shakeDuration, NotNegative(10))}; }

  Routine Shake();  // not started
  void DoShake();   // starts a shake whatever numberShake is

 private:
  void OnActivate() override;
  void OnUpdate() override;
  void OnContactBegin(Collider& other) override;
};

}  // namespace Pellmora

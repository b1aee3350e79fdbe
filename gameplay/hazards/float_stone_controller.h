#pragma once
// A stone that floats up and down between two heights ("FloatStone"). It turns down at or above maxY and
// up below minY, shakes on every contact with the cube (holding still meanwhile), and goes back to the
// pool once the cube is more than rangeOut past it.
#include <tuple>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/math.h"

namespace Pellmora {

class PlayerController;

class FloatStoneController : public Behaviour {
 public:
  PlayerController* playerController = nullptr;  // found at the first activation
  Vector3 dirVer = Vector3::Up();
  float speedVer = 3.0f;
  Vector3 originalPos;  // where the object rests while it shakes
  int shaking = 0;        // its shakes under way
  float shakeDuration = 0.15f;
  static constexpr float maxY = 5.0f;  // an upward float turns down at or above this
  static constexpr float minY = 0.5f;  // a downward float turns up below this
  static constexpr float rangeOut = 6.0f;
  static constexpr float shakeAmplitude = 0.1f;
  bool isUp = true;  // always agrees with dirVer

  static constexpr auto Fields() {
    return std::tuple{Field("speedVer", &FloatStoneController::speedVer, NotNegative(100)),
                      Field("shakeDuration", &FloatStoneController::shakeDuration, NotNegative(10))};
  }

  Routine Shake();  // not started
  void DoShake();

 private:
  void OnActivate() override;
  void OnUpdate() override;
  void OnContactBegin(Collider& other) override;
};

}  // namespace Pellmora

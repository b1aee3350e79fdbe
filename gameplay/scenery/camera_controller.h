#pragma once
// On the main camera: follows the cube along x in the endless course while playing, shakes on death.
#include <tuple>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/math.h"

namespace Pellmora {

class PlayerController;

class CameraController : public Behaviour {
 public:
  PlayerController* playerController = nullptr;
  Vector3 velocity;
  Vector3 originalDistance;
  float smoothTime = 0.1f;
  float shakeDuration = 0.1f;
  float shakeAmount = 0.2f;
  Vector3 originalPos;
  float currentShakeDuration = 0;
  float timeShake = 0;
  static constexpr float timShakeDelay = 0.01f;

  static constexpr auto Fields() {
    return std::tuple{Field("smoothTime", &CameraController::smoothTime, Positive(10)),
                      Field("shakeDuration", &CameraController::shakeDuration, NotNegative(10)),
                      Field("shakeAmount", &CameraController::shakeAmount, NotNegative(10))};
  }

  void Shake();
  void FixPosition();

 private:
  void OnFirstFrame() override;
  void OnUpdate() override;
};

}  // namespace Pellmora

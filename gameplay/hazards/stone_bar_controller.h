#pragma once
// One bar of a stone bar group: it travels along its own up axis at the speed and in the direction its
// group hands it, and shakes on every contact with the cube. Its group recycles it and returns it.
#include <tuple>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/math.h"

namespace Pellmora {

class StoneBarController : public Behaviour {
 public:
  Vector3 DirVer;        // zero until the group's set-up: a bar on first use stands still
  float SpeedVer = 0;    // 3.0 from the first activation; then the group's
  Vector3 originalPos;   // where the object rests while it shakes
  int shaking = 0;        // its shakes under way
  float shakeDuration = 0.15f;
  static constexpr float shakeAmplitude = 0.1f;

  static constexpr auto Fields() { return std::tuple{Field("shakeDuration", &StoneBarController::shakeDuration, NotNegative(10))}; }

  Routine Shake();  // not started
  void DoShake();

 private:
  void OnActivate() override;
  void OnUpdate() override;
  void OnContactBegin(Collider& other) override;

  bool activatedBefore = false;
};

}  // namespace Pellmora

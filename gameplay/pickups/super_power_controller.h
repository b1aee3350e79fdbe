#pragma once
// "SuperPower": the cube's next StepDash dashes are super dashes and hazards do not kill it. It runs
// until the cube has used those steps (its own dash clears IsSuper then), or dies.
#include <tuple>

#include "gameplay/pickups/power_up_controller.h"
#include "platform/engine/field.h"

namespace Pellmora {

class SuperPowerController : public PowerUpController {
 public:
  int StepDash = 8;  // super-dash steps given to the cube

  static constexpr auto Fields() {
    return std::tuple{Field("StepDash", &SuperPowerController::StepDash),
                      Field("posItem", &SuperPowerController::posItem)};
  }

  SuperPowerController() : PowerUpController("SuperEfx") {}

 private:
  bool AlreadyActive() const override;
  void Grant() override;
  void Revoke() override;
  bool Lasts(float elapsed) const override;
};

}  // namespace Pellmora

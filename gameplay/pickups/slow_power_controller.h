#pragma once
// "SlowPower": the whole game runs at slowIndex for Duration seconds of game time, so twice as long in
// real time at 0.5. Refused while the game already runs slowed.
#include <tuple>

#include "gameplay/pickups/power_up_controller.h"
#include "platform/engine/field.h"

namespace Pellmora {

class SlowPowerController : public PowerUpController {
 public:
  float slowIndex = 0.5f;  // the time scale while slowed

  static constexpr auto Fields() {
    return std::tuple{Field("Duration", &SlowPowerController::Duration),
                      Field("slowIndex", &SlowPowerController::slowIndex),
                      Field("posItem", &SlowPowerController::posItem)};
  }

  SlowPowerController() : PowerUpController("SlowEfx") {}

 private:
  bool AlreadyActive() const override;
  void Grant() override;
  void Revoke() override;
};

}  // namespace Pellmora

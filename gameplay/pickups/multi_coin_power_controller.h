#pragma once
// "CoinPower": each diamond is worth MultiCoin coins for Duration seconds of game time. Refused unless it
// raises the cube's current multiplier.
#include <tuple>

#include "gameplay/pickups/power_up_controller.h"
#include "platform/engine/field.h"

namespace Pellmora {

class MultiCoinPowerController : public PowerUpController {
 public:
  int MultiCoin = 2;  // coins per diamond while it runs

  static constexpr auto Fields() {
    return std::tuple{Field("Duration", &MultiCoinPowerController::Duration),
                      Field("MultiCoin", &MultiCoinPowerController::MultiCoin),
                      Field("posItem", &MultiCoinPowerController::posItem)};
  }

  MultiCoinPowerController() : PowerUpController("CoinPowerEfx") {}

 private:
  bool AlreadyActive() const override;
  void Grant() override;
  void Revoke() override;
};

}  // namespace Pellmora

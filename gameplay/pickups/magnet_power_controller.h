#pragma once
// "MagnetPower": a suction area ("SuctionArea") around the cube pulls diamonds to it for Duration seconds
// of game time.
#include <tuple>

#include "gameplay/pickups/power_up_controller.h"
#include "platform/engine/field.h"

namespace Pellmora {

class MagnetPowerController : public PowerUpController {
 public:
  static constexpr Vector2 ridingOffset{0.7f, 0.35f};  // where the magnet rides while it runs

  static constexpr auto Fields() { return std::tuple{Field("Duration", &MagnetPowerController::Duration)}; }

  MagnetPowerController() : PowerUpController("SuctionArea") {}

 private:
  bool AlreadyActive() const override;
  void Grant() override;
  void Revoke() override;
};

}  // namespace Pellmora

#pragma once
// "GlassesPower": the glasses' line ("GlassesLine") shows at the cube for Duration seconds of game time.
#include <tuple>

#include "gameplay/pickups/power_up_controller.h"
#include "platform/engine/field.h"

namespace Pellmora {

class GlassesPower : public PowerUpController {
 public:
  static constexpr Vector2 ridingOffset{0, 0.5f};  // where the glasses ride while they run

  static constexpr auto Fields() { return std::tuple{Field("Duration", &GlassesPower::Duration)}; }

  GlassesPower() : PowerUpController("GlassesLine") {}

 private:
  bool AlreadyActive() const override;
  void Grant() override;
  void Revoke() override;
};

}  // namespace Pellmora

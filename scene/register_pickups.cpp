#include <cmath>

#include "gameplay/pickups/coin_controller.h"
#include "gameplay/pickups/collect_unit_controller.h"
#include "gameplay/pickups/glasses_power.h"
#include "gameplay/pickups/magnet_power_controller.h"
#include "gameplay/pickups/multi_coin_power_controller.h"
#include "gameplay/pickups/slow_power_controller.h"
#include "gameplay/pickups/suction_area_controller.h"
#include "gameplay/pickups/super_power_controller.h"
#include "scene/field_checks.h"
#include "scene/registration.h"

namespace Pellmora {

namespace {

// A running power-up rides with the cube; an offset further back than rangeOut would send it back to
// the pool mid-effect, leaving its ability on for good.
ReadError RidesInRange(const PowerUpController& p) {
  if (p.RidingOffset().x >= -CollectUnitController::rangeOut) return {};
  return ReadError::Because("x must not be below -" + std::to_string(CollectUnitController::rangeOut) +
                            ", or the running power-up goes out of range")
      .At("posItem");
}

ReadError TimedDuration(const PowerUpController& p) {
  if (!std::isfinite(p.Duration)) return ReadError::Because("must be a number of seconds").At("Duration");
  return NotNegative(p.Duration, "Duration");
}

}  // namespace

void RegisterPickups(BehaviourRegistry& registry) {
  registry.Add<CollectUnitController>("CollectUnitController");
  registry.Add<CoinController>("CoinController");

  registry.Add<SlowPowerController>("SlowPowerController").Require("Duration").Check([](const SlowPowerController& s) {
    // At 1 or more it would not slow anything, and its own guard would let a second one stack.
    return First(TimedDuration(s),
                 s.slowIndex > 0 && s.slowIndex < 1 ? ReadError{}
                                                    : ReadError::Because("must lie strictly between 0 and 1, is " +
                                                                         std::to_string(s.slowIndex))
                                                          .At("slowIndex"),
                 RidesInRange(s));
  });
  registry.Add<SuperPowerController>("SuperPowerController").Check([](const SuperPowerController& s) {
    return First(s.StepDash >= 1 ? ReadError{} : ReadError::Because("must give at least one step").At("StepDash"),
                 RidesInRange(s));
  });
  registry.Add<GlassesPower>("GlassesPower").Require("Duration").Check(
      [](const GlassesPower& g) { return TimedDuration(g); });
  registry.Add<MagnetPowerController>("MagnetPowerController").Require("Duration").Check(
      [](const MagnetPowerController& m) { return TimedDuration(m); });
  registry.Add<MultiCoinPowerController>("MultiCoinPowerController")
      .Require("Duration")
      .Check([](const MultiCoinPowerController& m) {
        // The cube starts at 1 coin per diamond; a multiplier that does not beat it is never picked up.
        return First(TimedDuration(m),
                     m.MultiCoin >= 2 ? ReadError{} : ReadError::Because("must be at least 2").At("MultiCoin"),
                     RidesInRange(m));
      });
  registry.Add<SuctionAreaController>("SuctionAreaController");
  // A running kind refuses a second of its kind, so one effect object of each is the least that shows
  // every pickup; without it the ability runs unseen.
  for (const char* effect : {"SuperEfx", "SlowEfx", "GlassesLine", "CoinPowerEfx", "SuctionArea"})
    registry.RequireStock(effect, 1, "a picked-up power-up shows its effect from the pool's stock");
}

}  // namespace Pellmora

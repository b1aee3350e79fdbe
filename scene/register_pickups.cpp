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

}  // namespace

void RegisterPickups(BehaviourRegistry& registry) {
  registry.Add<CollectUnitController>("CollectUnitController");
  registry.Add<CoinController>("CoinController");

  // The slow's index lies strictly between 0 and 1 (its table says so): at 1 or more it would not slow
  // anything, and its own guard would let a second one stack.
  registry.Add<SlowPowerController>("SlowPowerController").Require("Duration").Check(
      [](const SlowPowerController& s) { return RidesInRange(s); });
  registry.Add<SuperPowerController>("SuperPowerController").Check(
      [](const SuperPowerController& s) { return RidesInRange(s); });
  registry.Add<GlassesPower>("GlassesPower").Require("Duration");
  registry.Add<MagnetPowerController>("MagnetPowerController").Require("Duration");
  // The cube starts at 1 coin per diamond; a multiplier below 2 (its table's least) is never picked up.
  registry.Add<MultiCoinPowerController>("MultiCoinPowerController").Require("Duration").Check(
      [](const MultiCoinPowerController& m) { return RidesInRange(m); });
  registry.Add<SuctionAreaController>("SuctionAreaController");
  // A running kind refuses a second of its kind, so one effect object of each is the least that shows
  // every pickup; without it the ability runs unseen.
  for (const char* effect : {"SuperEfx", "SlowEfx", "GlassesLine", "CoinPowerEfx", "SuctionArea"})
    registry.RequireStock(effect, 1, "a picked-up power-up shows its effect from the pool's stock");
}

}  // namespace Pellmora

#pragma once
// What the five power-ups share, and the one order every pickup runs in. The contact hook and the effect
// routine live here alone: the cube touches a power-up lying on the course; unless the kind says its
// ability is already on, the sound plays, the kind grants its ability, the effect object shows at the
// cube and the routine runs while the kind says the ability lasts and the cube lives; then the kind
// revokes it and the effect objects, the power-up itself and its place among the power-ups in play go
// back. A kind fills in only the private steps below, as a behaviour fills in the engine's hooks.
#include <string_view>
#include <vector>

#include "gameplay/pickups/collect_unit_controller.h"
#include "platform/engine/event.h"
#include "platform/engine/field.h"

namespace Pellmora {

class Collider;

class PowerUpController : public CollectUnitController {
 public:
  // The ranges of the fields every kind shares: an hour of effect at most, and a place beside the cube.
  static constexpr Bounds kPowerDuration = NotNegative(3600);
  static constexpr Bounds kRidingOffset = Between(-100, 100);
  // For traces and summaries, the run raises RunState::PowerUpPickedUp and PowerUpEnded with it: a
  // power-up was picked up, or its effect ended. They change nothing in play.

  float Duration = 0;                 // seconds of game time; the scene sets it for the timed kinds
  std::vector<GameObject*> itemList;  // the effect objects taken at the pickup

  Vector2 RidingOffset() const { return posItem; }  // where it rides with the cube while it runs

  Routine RunPowerUp();  // not started; the pickup starts it

 protected:
  // `effectType` is the pool type of the effect object shown at the cube while the ability runs.
  explicit PowerUpController(std::string_view effectType);

 private:
  // The kind's own steps, called by the contact hook and the routine alone.
  virtual bool AlreadyActive() const = 0;  // the cube already has this ability (or a better one)
  virtual void Grant() = 0;
  virtual void Revoke() = 0;
  // Whether the ability still runs after `elapsed` seconds of game time; the timed kinds run Duration.
  virtual bool Lasts(float elapsed) const { return elapsed < Duration; }

  void OnContactBegin(Collider& other) final;
  // Takes an effect object from the pool's stock and places it at the cube. When none is free the
  // ability runs without its look.
  void TakeEffect();
  // The end every kind shares: effect objects back, the count given back, this object back.
  void EndPowerUp();

  std::string_view effectType;
};

}  // namespace Pellmora

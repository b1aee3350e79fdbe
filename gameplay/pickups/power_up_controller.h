#pragma once
// What the five power-ups share. Each kind picks itself up on contact with the cube (its own guard and
// player state), rides with the cube while its effect routine runs, and at the end puts its effect
// objects and itself back in the pool and gives back its place among the power-ups in play.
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

  // For traces and summaries: a power-up was picked up, or its effect ended. They change nothing in play.
  static inline Event<const PowerUpController&> PickedUp;
  static inline Event<const PowerUpController&> Ended;

  float Duration = 0;                 // seconds of game time; the scene sets it for the timed kinds
  std::vector<GameObject*> itemList;  // the effect objects taken at the pickup

  PowerUpController();
  Vector2 RidingOffset() const { return posItem; }  // where it rides with the cube while it runs

 protected:
  // The contact is the cube, and this power-up lies on the course (not already running).
  bool TouchedByCube(const Collider& other) const;
  // The sound, then riding with the cube from the next frame on.
  void BeginPickup();
  // Takes an effect object from the pool's stock and places it at the cube. When none is free the
  // ability runs without its look.
  void TakeEffect(std::string_view type);
  bool CubeIsDead() const;
  // The end every kind shares: effect objects back, the count given back, this object back.
  void EndPowerUp();
};

}  // namespace Pellmora

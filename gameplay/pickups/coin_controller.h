#pragma once
// A diamond, the game's coin. The cube collects it on contact; the three routines are looks that the
// gameplay never starts itself: a spin, a hover, and a flight up into the wallet.
#include "gameplay/pickups/collect_unit_controller.h"

namespace Pellmora {

class CoinController : public CollectUnitController {
 public:
  bool stop = false;  // ends the hover at its next step; GoUp sets it
  static constexpr float turnPerFrame = 2.0f;     // degrees about the own up axis, per frame
  static constexpr float bounceTime = 1.0f;       // one hover cycle: up half, down half
  static constexpr float bounceHeight = 0.5f;
  static constexpr float upTime = 1.0f;           // the flight up takes half of it
  static constexpr float upHeight = 10.0f;

  void GoUp();      // ends the hover and flies the coin up into the wallet's parking object
  Routine Rotate();  // not started, like the two below
  Routine Bounce();
  Routine Up();
};

}  // namespace Pellmora

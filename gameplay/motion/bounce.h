#pragma once
// The bounce the cube and the boss share: up from the ground at a launch speed factor that decays on the
// way to the top, down from the top gathering speed again, never slower than a floor; and the look that
// goes with it, wider and flatter while rising, taller and thinner while falling. The owner keeps the
// moving state (the speed factor and the direction) and runs the shape changes as its own routines.
#include "platform/engine/math.h"

namespace Pellmora {

class Transform;

struct Bounce {
  float ground = 0;        // turns up at or below this height
  float top = 4.5f;        // ... and down at or above this one
  float launch = 3.0f;     // the speed factor leaving the ground
  float decay = 3.0f;      // the speed factor's change per second, down while rising, up while falling
  float forceLimit = 0.6f;  // the speed factor never decays below this
  float elasticity = 0.65f;  // the scale's change per second of squash or stretch
  float scaleXLimit = 1.0f;  // rising widens the shape up to this width
  float scaleYLimit = 1.2f;  // falling stretches it up to this height

  // Where a step turned the bounce round; the owner starts the matching shape change.
  struct Turn {
    bool up = false;
    bool down = false;
  };

  // Moves `t` one frame of the bounce at `speed` units per second times `force`, where `dir` is +1 rising
  // and -1 falling.
  Turn Step(Transform& t, float& force, int& dir, float speed, float dt) const;
  // The same frame for a height alone, as a look-ahead follows it.
  Turn Step(float& y, float& force, int& dir, float speed, float dt) const;
  // One frame of the shape change while rising (wider) or falling (taller); false, leaving the scale as
  // it is, once the shape has reached its limit.
  bool Widen(Vector3& scale, float dt) const;
  bool Stretch(Vector3& scale, float dt) const;

 private:
  // The frame's turn at height `y` and its move up (down when negative); force and dir carry on.
  float Rise(float y, float& force, int& dir, float speed, float dt, Turn& turn) const;
};

}  // namespace Pellmora

/*
 * Advances a bounce by one frame: both Step overloads pass the height through Rise, which may turn
 * the direction, returns the move and updates the caller's force for the next frame.
 */
#include "gameplay/motion/bounce.h"

#include "platform/engine/game_object.h"

namespace Pellmora {

float Bounce::Rise(float y, float& force, int& dir, float speed, float dt, Turn& turn) const {
  if (y <= ground) {
    dir = 1;
    force = launch;
    turn.up = true;
  }
  if (y >= top) {
    dir = -1;
    force = 1.0f;
    turn.down = true;
  }
  const float rise = static_cast<float>(dir) * dt * speed * force;  // at the speed before this frame's change
  const float c = force + dt * decay * static_cast<float>(-dir);
  // A change that would reach the floor is dropped, not clamped: with decay 3 and dt 0.02, 0.62
  // would fall to 0.56, so it stays 0.62.
  if (c > forceLimit) force = c;
  return rise;
}

Bounce::Turn Bounce::Step(Transform& t, float& force, int& dir, float speed, float dt) const {
  Turn turn;
  t.Translate({0, Rise(t.position().y, force, dir, speed, dt, turn), 0}, Space::World);
  return turn;
}

Bounce::Turn Bounce::Step(float& y, float& force, int& dir, float speed, float dt) const {
  Turn turn;
  y += Rise(y, force, dir, speed, dt, turn);
  return turn;
}

bool Bounce::Widen(Vector3& scale, float dt) const {
  // Tested before the step, so the last one may pass the limit by less than d.
  if (!(scale.x < scaleXLimit)) return false;
  const float d = elasticity * dt;
  scale = {scale.x + d, scale.y - d, 1};
  return true;
}

bool Bounce::Stretch(Vector3& scale, float dt) const {
  if (!(scale.y < scaleYLimit)) return false;
  const float d = elasticity * dt;
  scale = {scale.x - d, scale.y + d, 1};
  return true;
}

}  // namespace Pellmora

#include "gameplay/motion/bounce.h"

#include "platform/engine/game_object.h"

namespace Pellmora {

Bounce::Turn Bounce::Step(Transform& t, float& force, int& dir, float speed, float dt) const {
  Turn turn;
  if (t.position().y <= ground) {
    dir = 1;
    force = launch;
    turn.up = true;
  }
  if (t.position().y >= top) {
    dir = -1;
    force = 1.0f;
    turn.down = true;
  }
  t.Translate({0, static_cast<float>(dir) * dt * speed * force, 0}, Space::World);
  const float c = force + dt * decay * static_cast<float>(-dir);
  if (c > forceLimit) force = c;
  return turn;
}

bool Bounce::Widen(Vector3& scale, float dt) const {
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

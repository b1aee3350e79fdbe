#include "platform/engine/math.h"

#include <algorithm>
#include <numbers>

namespace Pellmora {

Vector3 Lerp(Vector3 a, Vector3 b, float t) {
  t = Clamp01(t);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
  Vector3 d = target - current;
  float sq = d.SqrMagnitude();
  if (sq == 0 || (maxDistance >= 0 && sq <= maxDistance * maxDistance)) return target;
  float dist = std::sqrt(sq);
  return current + d / dist * maxDistance;
}

static float SmoothDampAxis(float current, float target, float& velocity, float smoothTime, float maxChange,
                            float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  if (maxChange >= 0) change = std::clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // Never overshoot the target.
  if ((originalTarget - current > 0) == (output > originalTarget)) {
    output = originalTarget;
    velocity = (output - originalTarget) / dt;
  }
  return output;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
  if (deltaTime <= 0) return current;
  float maxChange = maxSpeed < 0 ? -1.0f : maxSpeed * std::max(0.0001f, smoothTime);
  return {SmoothDampAxis(current.x, target.x, velocity.x, smoothTime, maxChange, deltaTime),
          SmoothDampAxis(current.y, target.y, velocity.y, smoothTime, maxChange, deltaTime),
          SmoothDampAxis(current.z, target.z, velocity.z, smoothTime, maxChange, deltaTime)};
}

Vector3 RotateByEuler(Vector3 v, Vector3 e) {
  constexpr float toRad = std::numbers::pi_v<float> / 180.0f;
  if (e.x == 0 && e.y == 0 && e.z == 0) return v;
  float cz = std::cos(e.z * toRad), sz = std::sin(e.z * toRad);
  Vector3 a{v.x * cz - v.y * sz, v.x * sz + v.y * cz, v.z};
  float cx = std::cos(e.x * toRad), sx = std::sin(e.x * toRad);
  Vector3 b{a.x, a.y * cx - a.z * sx, a.y * sx + a.z * cx};
  float cy = std::cos(e.y * toRad), sy = std::sin(e.y * toRad);
  return {b.x * cy + b.z * sy, b.y, -b.x * sy + b.z * cy};
}

}  // namespace Pellmora

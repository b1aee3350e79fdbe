/*
 * Interpolates, moves, smooths and rotates vectors. No function here keeps state of its own;
 * SmoothDamp carries motion between calls in the velocity its caller holds and passes back, and
 * works each axis separately. RotateByEuler takes its factors from SineCosineOfDegrees, which uses
 * plain double arithmetic so that results repeat exactly.
 */
#include "platform/engine/math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Pellmora {

Vector3 Lerp(Vector3 a, Vector3 b, float t) {
  t = Clamp01(t);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
  Vector3 d = target - current;
  float sq = d.SqrMagnitude();
  // The zero test guards the division by dist below. Squaring loses the sign, so maxDistance is
  // tested too: past this line a negative one steps away from the target.
  if (sq == 0 || (maxDistance >= 0 && sq <= maxDistance * maxDistance)) return target;
  float dist = std::sqrt(sq);
  return current + d / dist * maxDistance;
}

static float SmoothDampAxis(float current, float target, float& velocity, float smoothTime, float maxChange,
                            float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) and stays within 0 and 1 for x >= 0, so a long frame cannot make the
  // motion blow up.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  // With a limit, the spring aims at a nearer point, at most maxChange from current; a negative
  // maxChange leaves the real target.
  if (maxChange >= 0) change = std::clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // Never overshoot the target.
  if ((originalTarget - current > 0) == (output > originalTarget)) {
    output = originalTarget;
    // Comes to zero, since output was just set to originalTarget: motion stops on arrival.
    velocity = (output - originalTarget) / dt;
  }
  return output;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
  // Also keeps dt above zero for the division in SmoothDampAxis; velocity is left as it was.
  if (deltaTime <= 0) return current;
  float maxChange = maxSpeed < 0 ? -1.0f : maxSpeed * std::max(0.0001f, smoothTime);
  return {SmoothDampAxis(current.x, target.x, velocity.x, smoothTime, maxChange, deltaTime),
          SmoothDampAxis(current.y, target.y, velocity.y, smoothTime, maxChange, deltaTime),
          SmoothDampAxis(current.z, target.z, velocity.z, smoothTime, maxChange, deltaTime)};
}

SineCosine SineCosineOfDegrees(float degrees) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  if (!std::isfinite(degrees)) return {kNaN, kNaN};
  // To a quarter turn q and a rest r within 45 degrees; fmod and these steps are exact in double.
  double d = std::fmod(static_cast<double>(degrees), 360.0);
  // For 135 degrees, 1.5 rounds to the even q = 2 and r is -45 degrees, so case 2 returns about
  // 0.707 and -0.707.
  double q = std::nearbyint(d / 90.0);
  double r = (d - 90.0 * q) * (std::numbers::pi / 180.0);
  // Taylor series to x^15 and x^16, highest term first: within 1e-16 for |r| <= pi/4, far below a float's
  // last bit, and only + and * on doubles, which give the same bits in every build.
  static constexpr double kSine[] = {-1.0 / 1307674368000.0, 1.0 / 6227020800.0, -1.0 / 39916800.0,
                                     1.0 / 362880.0,         -1.0 / 5040.0,      1.0 / 120.0,
                                     -1.0 / 6.0,             1.0};
  static constexpr double kCosine[] = {1.0 / 20922789888000.0, -1.0 / 87178291200.0, 1.0 / 479001600.0,
                                       -1.0 / 3628800.0,       1.0 / 40320.0,        -1.0 / 720.0,
                                       1.0 / 24.0,             -1.0 / 2.0,           1.0};
  double r2 = r * r;
  double s = 0, c = 0;
  for (double t : kSine) s = s * r2 + t;
  for (double t : kCosine) c = c * r2 + t;
  s *= r;
  // fmod keeps the sign, so q can be negative; adding 4 turns -1 into 3, the case for -90 degrees.
  switch (((static_cast<int>(q) % 4) + 4) % 4) {
    case 1: return {static_cast<float>(c), static_cast<float>(-s)};
    case 2: return {static_cast<float>(-s), static_cast<float>(-c)};
    case 3: return {static_cast<float>(-c), static_cast<float>(s)};
    default: return {static_cast<float>(s), static_cast<float>(c)};
  }
}

Vector3 RotateByEuler(Vector3 v, Vector3 e) {
  if (e.x == 0 && e.y == 0 && e.z == 0) return v;
  // Each turn works on the previous one's result, so changing their order changes the outcome.
  auto [sz, cz] = SineCosineOfDegrees(e.z);
  Vector3 a{v.x * cz - v.y * sz, v.x * sz + v.y * cz, v.z};
  auto [sx, cx] = SineCosineOfDegrees(e.x);
  Vector3 b{a.x, a.y * cx - a.z * sx, a.y * sx + a.z * cx};
  auto [sy, cy] = SineCosineOfDegrees(e.y);
  return {b.x * cy + b.z * sy, b.y, -b.x * sy + b.z * cy};
}

}  // namespace Pellmora

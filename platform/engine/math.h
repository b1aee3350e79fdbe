#pragma once
// Vectors, colours and the small set of vector operations the gameplay uses.
#include <cmath>

namespace Pellmora {

struct Vector2 {
  float x = 0, y = 0;
  friend bool operator==(const Vector2&, const Vector2&) = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Down() { return {0, -1, 0}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }

  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }

  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  Vector3& operator+=(Vector3 b) { return *this = *this + b; }
  Vector3& operator-=(Vector3 b) { return *this = *this - b; }
  friend bool operator==(const Vector3&, const Vector3&) = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

inline float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

// Linear interpolation with the factor clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 Lerp(Vector3 a, Vector3 b, float t);

// Moves from `current` toward `target` by at most `maxDistance`, never past it.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);

// The common critically damped smoothing toward `target`; `velocity` is read and written back.
// `maxSpeed` < 0 means no speed limit.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime);

// The sine and cosine of an angle in degrees, the same bits in every build: the C libraries' sinf and
// cosf differ in the last bit between the desktop and the browser. Exact at whole quarter turns.
struct SineCosine {
  float sine, cosine;
};
SineCosine SineCosineOfDegrees(float degrees);

// Rotates `v` by Euler angles in degrees (about z, then x, then y).
Vector3 RotateByEuler(Vector3 v, Vector3 eulerDegrees);

}  // namespace Pellmora

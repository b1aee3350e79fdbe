/*
 * Turns colliders into world-space shapes and tests pairs of them. Each shape carries bounds, and
 * a circle also its centre and radius, so ShapesMeet can pick the test without knowing the
 * collider's class. Shapes that merely touch count as meeting.
 */
#include "platform/engine/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"

namespace Pellmora {

Aabb BoxCollider::Bounds() const {
  const Transform& t = transform();
  Vector3 p = t.position();
  // A mirrored object has a negative scale; abs keeps min below max, while the offset below does
  // flip.
  float hx = std::abs(size.x * t.localScale.x) * 0.5f;
  float hy = std::abs(size.y * t.localScale.y) * 0.5f;
  float cx = p.x + offset.x * t.localScale.x, cy = p.y + offset.y * t.localScale.y;
  return {cx - hx, cy - hy, cx + hx, cy + hy};
}

Vector2 CircleCollider::Center() const {
  const Transform& t = transform();
  Vector3 p = t.position();
  return {p.x + offset.x * t.localScale.x, p.y + offset.y * t.localScale.y};
}

float CircleCollider::WorldRadius() const {
  const Transform& t = transform();
  // The larger axis wins, so the shape stays a circle: radius 0.5 at scale (2, -3) gives 1.5.
  return radius * std::max(std::abs(t.localScale.x), std::abs(t.localScale.y));
}

WorldShape CircleCollider::Shape() const {
  Vector2 c = Center();
  float r = WorldRadius();
  return {{c.x - r, c.y - r, c.x + r, c.y + r}, c, r, true};
}

static bool CircleBox(Vector2 p, float r, const Aabb& b) {
  // Distance to the box's nearest point, zero on an axis where the centre lies within the box. A
  // circle of radius 1 at x = 3 just meets a box ending at x = 2.
  float dx = p.x - std::clamp(p.x, b.minX, b.maxX);
  float dy = p.y - std::clamp(p.y, b.minY, b.maxY);
  return dx * dx + dy * dy <= r * r;
}

bool ShapesMeet(const WorldShape& a, const WorldShape& b) {
  if (a.circle && b.circle) {
    float r = a.radius + b.radius;
    float dx = a.centre.x - b.centre.x, dy = a.centre.y - b.centre.y;
    return dx * dx + dy * dy <= r * r;
  }
  if (a.circle) return CircleBox(a.centre, a.radius, b.bounds);
  if (b.circle) return CircleBox(b.centre, b.radius, a.bounds);
  return a.bounds.minX <= b.bounds.maxX && b.bounds.minX <= a.bounds.maxX && a.bounds.minY <= b.bounds.maxY &&
         b.bounds.minY <= a.bounds.maxY;
}

}  // namespace Pellmora

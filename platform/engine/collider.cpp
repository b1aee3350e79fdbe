#include "platform/engine/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"

namespace Pellmora {

Aabb BoxCollider::Bounds() const {
  const Transform& t = transform();
  Vector3 p = t.position();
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
  return radius * std::max(std::abs(t.localScale.x), std::abs(t.localScale.y));
}

Aabb CircleCollider::Bounds() const {
  Vector2 c = Center();
  float r = WorldRadius();
  return {c.x - r, c.y - r, c.x + r, c.y + r};
}

static bool CircleBox(const CircleCollider& c, const Aabb& b) {
  Vector2 p = c.Center();
  float r = c.WorldRadius();
  float dx = p.x - std::clamp(p.x, b.minX, b.maxX);
  float dy = p.y - std::clamp(p.y, b.minY, b.maxY);
  return dx * dx + dy * dy <= r * r;
}

bool Collider::OverlapsGiven(const Aabb& own, const Collider& other, const Aabb& theirs) const {
  const CircleCollider* ca = AsCircle();
  const CircleCollider* cb = other.AsCircle();
  if (ca && cb) return Overlaps(other);
  if (ca) return CircleBox(*ca, theirs);
  if (cb) return CircleBox(*cb, own);
  return own.minX <= theirs.maxX && theirs.minX <= own.maxX && own.minY <= theirs.maxY && theirs.minY <= own.maxY;
}

bool Collider::Overlaps(const Collider& other) const {
  const CircleCollider* ca = AsCircle();
  const CircleCollider* cb = other.AsCircle();
  if (ca && cb) {
    Vector2 a = ca->Center(), b = cb->Center();
    float r = ca->WorldRadius() + cb->WorldRadius();
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy <= r * r;
  }
  if (ca) return CircleBox(*ca, other.Bounds());
  if (cb) return CircleBox(*cb, Bounds());
  Aabb a = Bounds(), b = other.Bounds();
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

}  // namespace Pellmora

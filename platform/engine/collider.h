#pragma once
// Trigger colliders in the xy plane. Extents follow the object's own scale; rotation is ignored.
#include <algorithm>
#include <cmath>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace Pellmora {

struct Aabb {
  float minX, minY, maxX, maxY;
};

// A collider's shape in the world this frame: its bounds and, for a circle, its centre and radius. The
// contact step works each one out once a frame and tests pairs on these.
struct WorldShape {
  Aabb bounds;
  Vector2 centre;
  float radius = 0;
  bool circle = false;
};
// Whether two shapes overlap: circles by their own test, two boxes by their bounds.
inline bool ShapesMeet(const WorldShape& a, const WorldShape& b);

class Collider : public Component {
 public:
  bool enabled = true;
  bool isTrigger = true;
  Vector2 offset;

  virtual Aabb Bounds() const = 0;
  virtual WorldShape Shape() const = 0;
  bool Overlaps(const Collider& other) const { return ShapesMeet(Shape(), other.Shape()); }

 protected:
  explicit Collider(bool circle) : circle(circle) {}

 private:
  friend class ContactSystem;
  bool circle;  // which of the two shapes below it is: the contact step calls that one's Shape directly
  int id = -1;
  int listSlot = -1;  // its place in the contact step's list of colliders on active objects, or -1
  unsigned generation = 0;  // new when the collider joins or leaves play, so its contacts begin anew
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(false) {}
  Vector2 size{1, 1};
  inline Aabb Bounds() const override;
  WorldShape Shape() const override { return {Bounds()}; }
};

class CircleCollider final : public Collider {
 public:
  CircleCollider() : Collider(true) {}
  float radius = 0.5f;
  Aabb Bounds() const override { return Shape().bounds; }
  inline WorldShape Shape() const override;
  inline Vector2 Center() const;
  inline float WorldRadius() const;
};

inline bool CircleMeetsBox(Vector2 p, float r, const Aabb& b) {
  float dx = p.x - std::clamp(p.x, b.minX, b.maxX);
  float dy = p.y - std::clamp(p.y, b.minY, b.maxY);
  return dx * dx + dy * dy <= r * r;
}

// Inline, as the shapes below: the contact step tests the pairs in play each frame.
inline bool ShapesMeet(const WorldShape& a, const WorldShape& b) {
  if (a.circle && b.circle) {
    float r = a.radius + b.radius;
    float dx = a.centre.x - b.centre.x, dy = a.centre.y - b.centre.y;
    return dx * dx + dy * dy <= r * r;
  }
  if (a.circle) return CircleMeetsBox(a.centre, a.radius, b.bounds);
  if (b.circle) return CircleMeetsBox(b.centre, b.radius, a.bounds);
  return a.bounds.minX <= b.bounds.maxX && b.bounds.minX <= a.bounds.maxX && a.bounds.minY <= b.bounds.maxY &&
         b.bounds.minY <= a.bounds.maxY;
}

// Inline: the contact step works out the shape of every collider in play each frame.
inline Aabb BoxCollider::Bounds() const {
  const Transform& t = transform();
  Vector3 p = t.position();
  float hx = std::abs(size.x * t.localScale.x) * 0.5f;
  float hy = std::abs(size.y * t.localScale.y) * 0.5f;
  float cx = p.x + offset.x * t.localScale.x, cy = p.y + offset.y * t.localScale.y;
  return {cx - hx, cy - hy, cx + hx, cy + hy};
}

inline Vector2 CircleCollider::Center() const {
  const Transform& t = transform();
  Vector3 p = t.position();
  return {p.x + offset.x * t.localScale.x, p.y + offset.y * t.localScale.y};
}

inline float CircleCollider::WorldRadius() const {
  const Transform& t = transform();
  return radius * std::max(std::abs(t.localScale.x), std::abs(t.localScale.y));
}

inline WorldShape CircleCollider::Shape() const {
  Vector2 c = Center();
  float r = WorldRadius();
  return {{c.x - r, c.y - r, c.x + r, c.y + r}, c, r, true};
}

}  // namespace Pellmora

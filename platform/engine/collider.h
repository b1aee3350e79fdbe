#pragma once
// Trigger colliders in the xy plane. Extents follow the object's own scale; rotation is ignored.
#include "platform/engine/component.h"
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
bool ShapesMeet(const WorldShape& a, const WorldShape& b);

class Collider : public Component {
 public:
  bool enabled = true;
  bool isTrigger = true;
  Vector2 offset;

  virtual Aabb Bounds() const = 0;
  virtual WorldShape Shape() const = 0;
  bool Overlaps(const Collider& other) const { return ShapesMeet(Shape(), other.Shape()); }

 private:
  friend class ContactSystem;
  int id = -1;
  int listSlot = -1;  // its place in the contact step's list of colliders on active objects, or -1
  unsigned generation = 0;  // new when the collider joins or leaves play, so its contacts begin anew
};

class BoxCollider final : public Collider {
 public:
  Vector2 size{1, 1};
  Aabb Bounds() const override;
  WorldShape Shape() const override { return {Bounds()}; }
};

class CircleCollider final : public Collider {
 public:
  float radius = 0.5f;
  Aabb Bounds() const override { return Shape().bounds; }
  WorldShape Shape() const override;
  Vector2 Center() const;
  float WorldRadius() const;
};

}  // namespace Pellmora

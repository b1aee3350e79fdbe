#pragma once
// Trigger colliders in the xy plane. Extents follow the object's own scale; rotation is ignored.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace Pellmora {

struct Aabb {
  float minX, minY, maxX, maxY;
};

class Collider : public Component {
 public:
  bool enabled = true;
  bool isTrigger = true;
  Vector2 offset;

  virtual Aabb Bounds() const = 0;
  bool Overlaps(const Collider& other) const;

 private:
  friend class ContactSystem;
  // The shape test asks this instead of a dynamic_cast: it runs for every candidate pair of every frame.
  virtual const class CircleCollider* AsCircle() const { return nullptr; }
  // Overlaps, with both sides' bounds already worked out this frame.
  bool OverlapsGiven(const Aabb& own, const Collider& other, const Aabb& theirs) const;
  int id = -1;
  int listSlot = -1;  // its place in the contact step's list of colliders on active objects, or -1
  unsigned generation = 0;  // new when the collider joins or leaves play, so its contacts begin anew
};

class BoxCollider : public Collider {
 public:
  Vector2 size{1, 1};
  Aabb Bounds() const override;
};

class CircleCollider : public Collider {
 public:
  float radius = 0.5f;
  Aabb Bounds() const override;
  Vector2 Center() const;
  float WorldRadius() const;

 private:
  const CircleCollider* AsCircle() const override { return this; }
};

}  // namespace Pellmora

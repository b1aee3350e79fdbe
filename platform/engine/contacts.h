#pragma once
// Begin-contact events between trigger colliders: after the step, the overlapping pairs are compared with
// the last frame's set and each new pair tells both sides. A collider that leaves play gets a new
// generation, so coming back overlapping begins a contact again, even within one frame.
#include <cstdint>
#include <vector>

#include "platform/engine/collider.h"

namespace Pellmora {

class ContactSystem {
 public:
  ContactSystem();
  void Register(Collider* c);
  void Unregister(Collider* c);
  void LeavePlay(Collider* c);
  // Whether the collider's object is active in the hierarchy: the step looks only at those listed.
  void SetListed(Collider* c, bool listed);
  // Finds the pairs that began overlapping and tells their behaviours.
  void Step();
  void Clear();

 private:
  struct Pair {
    int a, b;
    unsigned genA, genB;
    friend bool operator<(const Pair& l, const Pair& r) {
      if (l.a != r.a) return l.a < r.a;
      if (l.b != r.b) return l.b < r.b;
      if (l.genA != r.genA) return l.genA < r.genA;
      return l.genB < r.genB;
    }
    friend bool operator==(const Pair& l, const Pair& r) = default;
  };
  struct Entry {
    Collider* collider;
    WorldShape shape;
  };
  std::vector<Collider*> colliders;  // indexed by id
  // On active objects, kept in the order of the last step's sweep, so the next sort finds them nearly
  // in order already; the step's result does not depend on this order.
  std::vector<Collider*> listed;
  std::vector<Collider*> unswept;  // listed but left out of the last sweep (disabled, or gone NaN)
  std::vector<int> freeIds;
  std::vector<Entry> entries;
  std::vector<Pair> previous, current, began;
  // Generations are never reused, so a collider that takes a destroyed one's id (even while the contacts
  // of a frame are being told) matches none of the pairs found for the old one.
  unsigned nextGeneration = 0;
};

}  // namespace Pellmora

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
  // The colliders on objects active in the hierarchy (enabled or not), in no order to rely on.
  const std::vector<Collider*>& CollidersInPlay() const { return listed; }
  void Clear();

 private:
  // A pair of colliders by id, the lower first, with the generations they had when found. The ids and
  // the generations are packed into one number each, so pairs compare (and sort) as (a, b, genA, genB).
  struct Pair {
    uint64_t ids;   // a << 32 | b; ids of colliders in play are never negative
    uint64_t gens;  // genA << 32 | genB
    int a() const { return static_cast<int>(ids >> 32); }
    int b() const { return static_cast<int>(ids & 0xffffffffu); }
    unsigned genA() const { return static_cast<unsigned>(gens >> 32); }
    unsigned genB() const { return static_cast<unsigned>(gens & 0xffffffffu); }
    friend bool operator<(const Pair& l, const Pair& r) { return l.ids < r.ids || (l.ids == r.ids && l.gens < r.gens); }
    friend bool operator==(const Pair& l, const Pair& r) = default;
  };
  // Two numbers and no padding: lists of pairs compare as bytes.
  static_assert(sizeof(Pair) == 2 * sizeof(uint64_t));
  struct Entry {
    WorldShape shape;
    Collider* collider;
    int id;  // the collider's, beside its shape: the sweep's order breaks ties by it
  };
  void FindPairs(std::size_t count);
  void TellBegun();
  std::vector<Collider*> colliders;  // indexed by id
  // On active objects, kept in the order of the last step's sweep, so the next sort finds them nearly
  // in order already; the step's result does not depend on this order.
  std::vector<Collider*> listed;
  std::vector<Collider*> unswept;  // listed but left out of the last sweep (disabled, or gone NaN)
  std::vector<int> freeIds;
  std::vector<Entry> entries;
  // The overlapping pairs of the last step as it found them (in the sweep's order), and this step's:
  // while the same pairs are found in the same order, nothing began and nothing needs sorting. Those
  // that began are told in the pairs' order.
  static constexpr std::size_t kFewPairs = 32;  // up to this many a side, compared without sorting
  std::vector<Pair> previousFound, current, began;
  std::vector<Pair> sortedNow, sortedBefore;  // for more than a few
  // Generations are never reused, so a collider that takes a destroyed one's id (even while the contacts
  // of a frame are being told) matches none of the pairs found for the old one.
  unsigned nextGeneration = 0;
};

}  // namespace Pellmora

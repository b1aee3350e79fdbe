// The shapes' arithmetic stays scalar here: packed into vectors by GCC's straight-line vectorizer, the same
// sums (the same results: each lane rounds as its scalar would) cost more instructions in shuffles than
// they save, about 100 a frame in this step.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-tree-slp-vectorize")
#endif
#include "platform/engine/contacts.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>

#include "platform/engine/collider.h"
#include "platform/engine/game_object.h"

namespace Pellmora {

ContactSystem::ContactSystem() {
  colliders.reserve(1024);
  listed.reserve(1024);
  unswept.reserve(1024);
  entries.resize(1024);
  previousFound.reserve(1024);
  sortedNow.reserve(1024);
  sortedBefore.reserve(1024);
  current.reserve(1024);
  began.reserve(256);
}

void ContactSystem::Register(Collider* c) {
  c->generation = ++nextGeneration;
  if (!freeIds.empty()) {
    c->id = freeIds.back();
    freeIds.pop_back();
    colliders[static_cast<std::size_t>(c->id)] = c;
  } else {
    c->id = static_cast<int>(colliders.size());
    colliders.push_back(c);
  }
}

void ContactSystem::Unregister(Collider* c) {
  SetListed(c, false);
  if (c->id < 0) return;
  colliders[static_cast<std::size_t>(c->id)] = nullptr;
  freeIds.push_back(c->id);
  // Last step's pairs with this id stay until the next step replaces them: a collider that takes the id
  // has a new generation, so none of them matches its pairs (searching them here made destroying n
  // colliders cost n * pairs).
  c->id = -1;
}

void ContactSystem::LeavePlay(Collider* c) { c->generation = ++nextGeneration; }

void ContactSystem::SetListed(Collider* c, bool on) {
  if ((c->listSlot >= 0) == on) return;
  if (on) {
    c->listSlot = static_cast<int>(listed.size());
    listed.push_back(c);
    return;
  }
  // The last one takes the leaver's place.
  Collider* last = listed.back();
  listed[static_cast<std::size_t>(c->listSlot)] = last;
  last->listSlot = c->listSlot;
  listed.pop_back();
  c->listSlot = -1;
}

void ContactSystem::Clear() {
  listed.clear();  // every collider left it when its object was destroyed
  colliders.clear();
  freeIds.clear();
  previousFound.clear();
  current.clear();
}

static bool InPlay(const Collider* c) {
  return c && c->enabled && c->gameObject().activeInHierarchy() && !c->gameObject().IsDestroyed();
}

void ContactSystem::Step() {
  // Entries are written in place: the vector only ever grows, when more colliders are in play than ever.
  if (entries.size() < listed.size()) entries.resize(listed.size());
  std::size_t count = 0;
  // Whether the entries come in the sweep's order (below), seen as they are written.
  bool inOrder = true;
  float lastMinX = -std::numeric_limits<float>::infinity();
  int lastId = std::numeric_limits<int>::min();
  unswept.clear();
  for (Collider* c : listed) {
    // Listed means on an active object that is not destroyed; only the collider's own switch is left.
    if (!c->enabled) {
      unswept.push_back(c);
      continue;
    }
    Entry& e = entries[count];
    // Called directly, so that the shape's arithmetic is inlined here.
    e.shape = c->circle ? static_cast<const CircleCollider*>(c)->Shape() : static_cast<const BoxCollider*>(c)->Shape();
    e.collider = c;
    e.id = c->id;
    const Aabb& b = e.shape.bounds;
    // A position gone NaN meets nothing, and must not reach the sort, whose order it would break.
    if (!(b.minX <= b.maxX) || !(b.minY <= b.maxY)) {
      unswept.push_back(c);
      continue;
    }
    if (b.minX < lastMinX || (b.minX == lastMinX && e.id < lastId)) inOrder = false;
    lastMinX = b.minX;
    lastId = e.id;
    ++count;
  }
  const auto swept = std::span<Entry>(entries.data(), count);
  // Sweep along x: only colliders whose x spans meet are tested, and their bounds first. Ties go by id,
  // so the order is one whatever order the list was in.
  auto sweepOrder = [](const Entry& l, const Entry& r) {
    return l.shape.bounds.minX < r.shape.bounds.minX || (l.shape.bounds.minX == r.shape.bounds.minX && l.id < r.id);
  };
  if (!inOrder) std::sort(swept.begin(), swept.end(), sweepOrder);
  // The list takes the sweep's order: things move little from one frame to the next. (In order and with
  // none left out, it has it already.)
  if (!inOrder || !unswept.empty()) {
    std::size_t slot = 0;
    for (const Entry& e : swept) {
      listed[slot] = e.collider;
      e.collider->listSlot = static_cast<int>(slot++);
    }
    for (Collider* c : unswept) {
      listed[slot] = c;
      c->listSlot = static_cast<int>(slot++);
    }
  }
  FindPairs(count);
  // In steady play the same pairs overlap frame after frame, found in the same order: then none began.
  if (current.size() == previousFound.size() &&
      (current.empty() || std::memcmp(current.data(), previousFound.data(), current.size() * sizeof(Pair)) == 0))
    return;
  began.clear();
  if (current.size() <= kFewPairs && previousFound.size() <= kFewPairs) {
    // A few: each is looked for among the last step's from where the one before was found, as the
    // order changes little; then the new ones are sorted, and told in the order set_difference gives.
    std::size_t cursor = 0;
    for (const Pair& p : current) {
      bool seen = false;
      for (std::size_t tries = 0; tries < previousFound.size() && !seen; ++tries) {
        seen = previousFound[cursor] == p;
        cursor = cursor + 1 < previousFound.size() ? cursor + 1 : 0;
      }
      if (!seen) began.push_back(p);
    }
    std::sort(began.begin(), began.end());
  } else {
    sortedNow.assign(current.begin(), current.end());
    std::sort(sortedNow.begin(), sortedNow.end());
    sortedBefore.assign(previousFound.begin(), previousFound.end());
    std::sort(sortedBefore.begin(), sortedBefore.end());
    std::set_difference(sortedNow.begin(), sortedNow.end(), sortedBefore.begin(), sortedBefore.end(),
                        std::back_inserter(began));
  }
  std::swap(previousFound, current);
  TellBegun();
}

void ContactSystem::FindPairs(std::size_t count) {
  current.clear();
  const Entry* swept = entries.data();
  for (std::size_t i = 0; i < count; ++i) {
    const Entry& ei = swept[i];
    const Aabb& bi = ei.shape.bounds;
    for (std::size_t j = i + 1; j < count && swept[j].shape.bounds.minX <= bi.maxX; ++j) {
      const Entry& ej = swept[j];
      const Aabb& bj = ej.shape.bounds;
      if (bj.minY > bi.maxY || bi.minY > bj.maxY) continue;
      const Collider* a = ei.collider;
      const Collider* b = ej.collider;
      if (!a->isTrigger && !b->isTrigger) continue;
      // Two boxes whose bounds meet overlap; a circle needs its own test.
      if ((ei.shape.circle || ej.shape.circle) && !ShapesMeet(ei.shape, ej.shape)) continue;
      if (a->id > b->id) std::swap(a, b);
      current.push_back({static_cast<uint64_t>(a->id) << 32 | static_cast<uint32_t>(b->id),
                         static_cast<uint64_t>(a->generation) << 32 | b->generation});
    }
  }
}

// Each pair that began tells both sides, in the pairs' order.
void ContactSystem::TellBegun() {
  for (const Pair& p : began) {
    Collider* a = colliders[static_cast<std::size_t>(p.a())];
    Collider* b = colliders[static_cast<std::size_t>(p.b())];
    auto tell = [](Collider* self, unsigned gen, Collider* other, unsigned otherGen) {
      if (!InPlay(self) || !InPlay(other) || self->generation != gen || other->generation != otherGen) return;
      GameObject& o = self->gameObject();
      // A handler may deactivate its own object: then its other behaviours hear nothing more.
      for (std::size_t i = 0; i < o.Components().size(); ++i) {
        Component* c = o.Components()[i].get();
        if (c->roles & Component::kBehaviourRole) {
          static_cast<Behaviour*>(c)->OnContactBegin(*other);
          if (!o.activeInHierarchy()) return;
        }
      }
    };
    tell(a, p.genA(), b, p.genB());
    tell(b, p.genB(), a, p.genA());
  }
}

}  // namespace Pellmora

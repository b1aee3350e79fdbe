#include "platform/services/object_pool.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace Pellmora {

void ObjectPool::OnCreate() { World().Context().Provide(*this); }

ObjectPool* ObjectPool::In(const Engine& world) { return world.Context().Find<ObjectPool>(); }

ObjectPool& ObjectPool::InScene(const Engine& world) {
  ObjectPool* pool = In(world);
  if (!pool) {
    std::fputs("pellmora: the scene has no object pool\n", stderr);
    std::abort();
  }
  return *pool;
}

void ObjectPool::OnDestroyed() { World().Context().Withdraw(*this); }

ObjectPool::TypeStock* ObjectPool::Find(std::string_view type) {
  for (auto& t : types)
    if (t.type == type) return &t;
  return nullptr;
}

const ObjectPool::TypeStock* ObjectPool::Find(std::string_view type) const {
  for (auto& t : types)
    if (t.type == type) return &t;
  return nullptr;
}

void ObjectPool::Fill(const std::vector<StockEntry>& stock, Factory factory) {
  make = std::move(factory);
  for (const StockEntry& e : stock) {
    if (!Find(e.type)) types.push_back({e.type, {}, 0, 0, {}});
    for (int i = 0; i < e.count; ++i) {
      GameObject* o = make(e.type);
      if (!o) break;
      Stock(o, true);
    }
  }
}

void ObjectPool::Adopt(TypeStock& s, GameObject* o) {
  s.owned.push_back(o);
  o->pooledBy = s.mark;
  if (s.ring.size() >= s.owned.size()) return;
  // The ring holds a slot for every owned object; it grows by doubling, with the stock's order kept, so
  // filling a stock of n objects takes time in proportion to n.
  std::vector<GameObject*> ring(std::max<std::size_t>(8, 2 * s.ring.size()), nullptr);
  for (std::size_t i = 0; i < s.size; ++i) ring[i] = s.ring[(s.front + i) % s.ring.size()];
  s.ring = std::move(ring);
  s.front = 0;
}

void ObjectPool::Push(TypeStock& s, GameObject* o) {
  s.ring[(s.front + s.size) % s.ring.size()] = o;
  ++s.size;
}

GameObject* ObjectPool::Take(std::string_view type) { return HandOut(Find(type)); }

GameObject* ObjectPool::TakeOrMake(std::string_view type) {
  TypeStock* s = Find(type);
  if ((!s || s->size == 0) && make) {
    // A new object joins the stock like a returned one, so it too is handed out from the pool's place.
    if (!s) types.push_back({std::string(type), {}, 0, 0, {}});
    if (GameObject* made = make(std::string(type))) Stock(made, true);
    s = Find(type);
  }
  return HandOut(s);
}

GameObject* ObjectPool::HandOut(TypeStock* s) {
  if (!s || s->size == 0) return nullptr;
  GameObject* o = s->ring[s->front];
  s->ring[s->front] = nullptr;
  s->front = (s->front + 1) % s->ring.size();
  --s->size;
  o->inPoolStock = false;
  // Handed over at the pool's place but no longer under it: world positions set by the taker are then
  // exact, not offsets from a far-away container.
  o->SetParent(nullptr);
  o->SetActive(true);
  return o;
}

void ObjectPool::Return(GameObject* object) { Stock(object, false); }

void ObjectPool::Stock(GameObject* object, bool madeNow) {
  if (!object) return;
  TypeStock* s = Find(object->name);
  if (!s || object->inPoolStock || object->IsDestroyed()) return;
  // An object of a pool type that the pool did not make (or made before this type had a slot) joins it.
  // One it has just made is known to be new, and one this stock owns carries its mark, so neither a fill
  // nor a return searches the stock; only an object marked by another stock (renamed, or another pool's)
  // is looked for.
  const bool owned = !madeNow && (object->pooledBy == s->mark || (object->pooledBy != 0 &&
                                  std::find(s->owned.begin(), s->owned.end(), object) != s->owned.end()));
  if (!owned) Adopt(*s, object);
  object->SetActive(false);
  object->SetParent(&gameObject());
  object->transform.SetPosition(transform().position());
  object->inPoolStock = true;
  Push(*s, object);
}

int ObjectPool::InStock(std::string_view type) const {
  const TypeStock* s = Find(type);
  return s ? static_cast<int>(s->size) : 0;
}

int ObjectPool::Owned(std::string_view type) const {
  const TypeStock* s = Find(type);
  return s ? static_cast<int>(s->owned.size()) : 0;
}

void ObjectPool::ForEachOwned(const std::function<void(const std::string&, GameObject*)>& visit) const {
  for (const auto& t : types)
    for (GameObject* o : t.owned) visit(t.type, o);
}

}  // namespace Pellmora

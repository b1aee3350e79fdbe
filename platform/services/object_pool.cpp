#include "platform/services/object_pool.h"

#include "platform/engine/game_object.h"

namespace Pellmora {

void ObjectPool::OnCreate() { instance = this; }

void ObjectPool::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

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
      TypeStock& s = *Find(e.type);
      s.owned.push_back(o);
      s.ring.resize(s.owned.size());
      Return(o);
    }
  }
}

void ObjectPool::Push(TypeStock& s, GameObject* o) {
  s.ring[(s.front + s.size) % s.ring.size()] = o;
  ++s.size;
}

GameObject* ObjectPool::Take(std::string_view type, bool onlyPooled) {
  TypeStock* s = Find(type);
  GameObject* o = nullptr;
  if (s && s->size > 0) {
    o = s->ring[s->front];
    s->front = (s->front + 1) % s->ring.size();
    --s->size;
  } else if (!onlyPooled && make) {
    o = make(std::string(type));
    if (!o) return nullptr;
    if (!s) {
      types.push_back({std::string(type), {}, 0, 0, {}});
      s = &types.back();
    }
    // Grow the ring keeping its order.
    std::vector<GameObject*> ordered;
    for (std::size_t i = 0; i < s->size; ++i) ordered.push_back(s->ring[(s->front + i) % s->ring.size()]);
    s->owned.push_back(o);
    s->ring.assign(s->owned.size(), nullptr);
    for (std::size_t i = 0; i < ordered.size(); ++i) s->ring[i] = ordered[i];
    s->front = 0;
    o->SetActive(false);
  }
  if (!o) return nullptr;
  o->inPoolStock = false;
  o->SetActive(true);
  return o;
}

void ObjectPool::Return(GameObject* object) {
  if (!object) return;
  TypeStock* s = Find(object->name);
  if (!s || object->inPoolStock) return;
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

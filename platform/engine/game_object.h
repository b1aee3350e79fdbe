#pragma once
// Scene objects: name, tag, activation in a hierarchy, a transform and components.
// The hierarchy carries translation: a child's world position is its parent's world position plus its
// local position. Scale and rotation are each object's own.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/child_list.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/tag.h"

namespace Pellmora {

class Engine;

enum class Space { World, Self };

class Transform {
 public:
  inline Vector3 position() const;
  void SetPosition(Vector3 world);
  Vector3 localPosition;
  Vector3 localScale = Vector3::One();
  Vector3 eulerAngles;  // degrees, about the object's own axes

  void Translate(Vector3 delta, Space space = Space::Self);
  void Rotate(Vector3 eulerDelta) { eulerAngles += eulerDelta; }

  GameObject& gameObject() const { return *owner; }
  Transform* parent() const;

 private:
  friend class GameObject;
  [[gnu::cold]] Vector3 DeepPosition() const;  // two or more parents up
  GameObject* owner = nullptr;
};

class GameObject {
 public:
  GameObject(Engine& engine, std::string name, Tag tag);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  Tag tag;
  Transform transform;

  bool activeSelf() const { return selfActive; }
  bool activeInHierarchy() const { return hierarchyActive; }
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed; }

  GameObject* parent() const { return parentObject; }
  ChildList children() const { return {childObjects, childObjects.size() - static_cast<std::size_t>(childHoles)}; }
  // Where a child stays when its parent changes: at its place in the world, or at its local position,
  // now under the new parent (a scene builder lays children out in their parent's space).
  enum class Keep { WorldPosition, LocalPosition };
  void SetParent(GameObject* newParent, Keep keep = Keep::WorldPosition);

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
  Engine& engine() const { return *owningEngine; }

  // Pooled objects: true while the object sits in the pool's stock.
  bool inPoolStock = false;
  // The mark of the pool's stock that owns it (0: none; the pool's own number, opaque here), so a return
  // need not search.
  uint64_t pooledBy = 0;

 private:
  friend class Engine;
  void Attach(std::unique_ptr<Component> c);
  void RefreshActivation();
  void ApplyActivation(bool active);
  void SetHierarchyActive(bool active);  // the one writer of hierarchyActive: it keeps the engine's lists
  void AddChild(GameObject* child);
  void RemoveChild(GameObject* child);
  void MaybeCloseUpChildren();  // when no walk over them is under way and enough holes have built up
  void CloseUpChildren();

  Engine* owningEngine;
  GameObject* parentObject = nullptr;
  // In the order they joined. A child that leaves leaves a hole (null) at its slot instead of shifting
  // the rest, so leaving a parent with many children (the pool's stock) costs no more than leaving one
  // with few; the holes are closed up, in order, once they are half the list and no walk by index over
  // it is under way.
  std::vector<GameObject*> childObjects;
  int childSlot = -1;  // this object's index in its parent's childObjects
  int childHoles = 0;
  int childWalks = 0;  // walks over childObjects under way
  std::vector<std::unique_ptr<Component>> components;
  bool selfActive = true;
  bool hierarchyActive = false;
  bool live = false;  // created hooks have run
  bool destroyed = false;
};

// Inline: the contact step and most behaviours ask for these many times a frame.
inline Transform& Component::transform() const { return owner->transform; }
inline Engine& Component::World() const { return owner->engine(); }

// Inline for an object at the top or one below it (every object in play is); deeper ones walk up out of
// line, kept cold, so the code inlined into the many callers stays small. The same sums in the same order.
inline Vector3 Transform::position() const {
  const GameObject* p = owner->parent();
  if (!p) return localPosition;
  if (!p->parent()) return p->transform.localPosition + localPosition;
  return DeepPosition();
}

}  // namespace Pellmora

#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/collider.h"
#include "platform/engine/engine.h"

namespace Pellmora {

Vector3 Transform::DeepPosition() const { return owner->parent()->transform.position() + localPosition; }

void Transform::SetPosition(Vector3 world) {
  const GameObject* p = owner->parent();
  localPosition = p ? world - p->transform.position() : world;
}

void Transform::Translate(Vector3 delta, Space space) {
  localPosition += space == Space::Self ? RotateByEuler(delta, eulerAngles) : delta;
}

Transform* Transform::parent() const {
  GameObject* p = owner->parent();
  return p ? &p->transform : nullptr;
}

GameObject::GameObject(Engine& engine, std::string n, Tag t)
    : name(std::move(n)), tag(t), owningEngine(&engine) {
  transform.owner = this;
  childObjects.reserve(4);  // a sheet's gears or chain join it in play without allocating
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->owner = this;
  Component* raw = c.get();
  components.push_back(std::move(c));
  // A destroyed object keeps what is added to it only until it is released: the engine never sees it.
  if (destroyed) return;
  owningEngine->Register(this, raw);
  if (live) {
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
      b->OnCreate();
      if (hierarchyActive) b->OnActivate();
    }
  }
}

void GameObject::SetActive(bool active) {
  if (destroyed || selfActive == active) return;
  selfActive = active;
  RefreshActivation();
}

void GameObject::SetParent(GameObject* newParent, Keep keep) {
  if (newParent == parentObject || destroyed || (newParent && newParent->destroyed)) return;
  // A parent inside this object's own subtree would make a loop.
  for (const GameObject* p = newParent; p; p = p->parentObject)
    if (p == this) return;
  Vector3 world = transform.position();
  if (parentObject) parentObject->RemoveChild(this);
  parentObject = newParent;
  if (parentObject) parentObject->AddChild(this);
  if (keep == Keep::WorldPosition) transform.SetPosition(world);
  RefreshActivation();
}

void GameObject::RefreshActivation() {
  bool should = selfActive && (!parentObject || parentObject->hierarchyActive) && !destroyed;
  if (should != hierarchyActive) ApplyActivation(should);
}

void GameObject::SetHierarchyActive(bool active) {
  if (hierarchyActive == active) return;
  hierarchyActive = active;
  owningEngine->ActivityChanged(*this);
}

void GameObject::ApplyActivation(bool active) {
  SetHierarchyActive(active);
  if (live) {
    for (auto& c : components) {
      if (c->roles & Component::kBehaviourRole) {
        auto* b = static_cast<Behaviour*>(c.get());
        if (active) {
          b->OnActivate();
        } else {
          b->OnDeactivate();
          owningEngine->Routines().StopAll(b);
        }
      } else if (c->roles & Component::kColliderRole) {
        if (!active) owningEngine->Contacts().LeavePlay(static_cast<Collider*>(c.get()));
      }
      // A hook may have deactivated us again; stop announcing a state we no longer have.
      if (hierarchyActive != active) return;
    }
  }
  // Walk by index: a child's hook may reparent children (one that leaves leaves a hole; one that joins
  // is visited too).
  ++childWalks;
  for (std::size_t i = 0; i < childObjects.size(); ++i) {
    GameObject* child = childObjects[i];
    if (!child) continue;
    bool should = child->selfActive && hierarchyActive && !child->destroyed;
    if (should != child->hierarchyActive) child->ApplyActivation(should);
  }
  --childWalks;
  MaybeCloseUpChildren();
}

void GameObject::AddChild(GameObject* child) {
  // Close up before the list would grow, so a parent whose children come and go keeps its buffer.
  if (childHoles > 0 && childWalks == 0 && childObjects.size() == childObjects.capacity()) CloseUpChildren();
  child->childSlot = static_cast<int>(childObjects.size());
  childObjects.push_back(child);
}

void GameObject::RemoveChild(GameObject* child) {
  childObjects[static_cast<std::size_t>(child->childSlot)] = nullptr;
  child->childSlot = -1;
  ++childHoles;
  MaybeCloseUpChildren();
}

// Half the list in holes: closing up costs no more than the removals that made them.
void GameObject::MaybeCloseUpChildren() {
  if (childWalks == 0 && childHoles > 0 && static_cast<std::size_t>(childHoles) * 2 >= childObjects.size())
    CloseUpChildren();
}

void GameObject::CloseUpChildren() {
  std::size_t kept = 0;
  for (GameObject* c : childObjects) {
    if (!c) continue;
    c->childSlot = static_cast<int>(kept);
    childObjects[kept++] = c;
  }
  childObjects.resize(kept);
  childHoles = 0;
}

}  // namespace Pellmora

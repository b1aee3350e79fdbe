#pragma once
// Components live on scene objects. A behaviour is a component with lifecycle hooks; the hooks are private
// and the engine alone calls them, in the frame's fixed order, so no subclass can call one out of turn.
#include <cstdint>

#include "platform/engine/routine.h"

namespace Pellmora {

class GameObject;
class Transform;
class Collider;

class Component {
 public:
  virtual ~Component() = default;
  GameObject& gameObject() const { return *owner; }
  Transform& transform() const;

 private:
  friend class GameObject;
  friend class Engine;
  friend class ContactSystem;
  GameObject* owner = nullptr;
  // What the engine keeps lists of, found once when the component joins (no cast on every activation).
  static constexpr uint8_t kBehaviourRole = 1, kColliderRole = 2;
  uint8_t roles = 0;
};

class Behaviour : public Component {
 public:
  // Starts a routine on this behaviour; its first step runs before this returns. On an object that is not
  // active in the hierarchy nothing runs and the handle is unset.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

 private:
  friend class Engine;
  friend class GameObject;
  friend class ContactSystem;
  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnFirstFrame() {}
  virtual void OnUpdate() {}
  virtual void OnAfterUpdates() {}
  virtual void OnDestroyed() {}
  virtual void OnContactBegin(Collider& /*other*/) {}

  bool firstFrameDone = false;
  bool inActiveList = false;
  uint64_t creationOrder = 0;  // the engine's walks go in this order
};

}  // namespace Pellmora

#pragma once
// Components live on scene objects. A behaviour is a component with lifecycle hooks; the hooks are private
// and the engine alone calls them, in the frame's fixed order, so no subclass can call one out of turn.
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
  GameObject* owner = nullptr;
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
};

}  // namespace Pellmora

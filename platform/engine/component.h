#pragma once
// Components live on scene objects. A behaviour is a component with lifecycle hooks; the hooks are private
// and the engine alone calls them, in the frame's fixed order, so no subclass can call one out of turn.
#include <cstdint>

#include "platform/engine/routine.h"

namespace Pellmora {

class Collider;
class Engine;
class GameObject;
class Random;
class Transform;

class Component {
 public:
  virtual ~Component() = default;
  GameObject& gameObject() const { return *owner; }
  inline Transform& transform() const;  // defined beside GameObject: it runs many times a frame
  inline Engine& World() const;         // the engine its object lives in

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
  // Its world's frame time and generator (defined beside Engine).
  inline float DeltaTime() const;
  inline Random& Rng() const;

 private:
  friend class Engine;
  friend class GameObject;
  friend class ContactSystem;
  friend class RoutineScheduler;
  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnFirstFrame() {}
  // Left empty by a class, these take its behaviours off the engine's walk for that hook when first
  // called, so a frame does not keep calling them for nothing.
  virtual void OnUpdate();
  virtual void OnAfterUpdates();
  virtual void OnDestroyed() {}
  virtual void OnContactBegin(Collider& /*other*/) {}

  bool firstFrameDone = false;
  // The engine's walks, one per per-frame hook: whether this is on each, and whether its class fills
  // that hook (until its empty base hook is called once).
  static constexpr int kUpdateWalk = 0, kAfterUpdatesWalk = 1, kWalks = 2;
  bool onWalk[kWalks] = {false, false};
  bool wantsWalk[kWalks] = {true, true};
  uint64_t creationOrder = 0;  // the engine's walks go in this order
  // The scheduler's slot of this behaviour's first routine, the head of its list in slot order (-1: none),
  // so stopping them all looks at its own routines only.
  int32_t firstRoutine = -1;
};

}  // namespace Pellmora

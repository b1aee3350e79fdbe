#include "platform/engine/component.h"

#include "platform/engine/engine.h"

namespace Pellmora {

void Behaviour::OnUpdate() { gameObject().engine().LeaveWalk(this, kUpdateWalk); }

void Behaviour::OnAfterUpdates() { gameObject().engine().LeaveWalk(this, kAfterUpdatesWalk); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  // An inactive object runs no routines (deactivation ends them), so none may start on one either.
  if (!gameObject().activeInHierarchy()) return {};
  Engine& e = gameObject().engine();
  return e.Routines().Start(this, std::move(routine), e.FrameCount());
}

void Behaviour::StopRoutine(RoutineHandle handle) { gameObject().engine().Routines().Stop(handle); }

void Behaviour::StopAllRoutines() { gameObject().engine().Routines().StopAll(this); }

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const {
  return gameObject().engine().Routines().IsRunning(handle);
}

}  // namespace Pellmora

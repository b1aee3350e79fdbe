#include "gameplay/flow/game_manager.h"
#include "gameplay/player/player_controller.h"
#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/services/score_keeper.h"
#include "platform/services/sound_player.h"
#include "platform/services/services.h"

namespace Pellmora {

bool PlayerController::AlreadyTouches(const Transform& target) const {
  const Collider* mine = gameObject().GetComponent<Collider>();
  const Collider* theirs = target.gameObject().GetComponent<Collider>();
  return mine && theirs && mine->enabled && theirs->enabled && mine->Overlaps(*theirs);
}

void PlayerController::TapTest() {
  const bool tap = World().input.Tapped();
  if (!tap || !(timeTap > timeCooldown)) return;
  // With no stop point left (modes 1 and 2 after a dash reached x = 7) there is nowhere to dash to.
  if (MileStoneList.empty()) return;
  dir = -1;
  force = 1.0f;
  timeTap = 0;
  IsDash = true;
  targetPoint = {MileStoneList.front(), transform().position().y, 0};
  dashCoroutine = StartRoutine(DashAnimation());
}

void PlayerController::Dash(float /*_speedDash*/) {
  if (IsSuper)
    SuperDash(speedDash);
  else
    NormalDash(speedDash);
}

void PlayerController::NormalDash(float _speedDash) {
  Transform& t = transform();
  if (t.position().x < targetPoint.x) {
    t.SetPosition(MoveTowards(t.position(), targetPoint, _speedDash * DeltaTime()));
    return;
  }
  Services::Of(*this).score.AddPoints(1);
  Services::Of(*this).sound.PlaySound(SoundId::Dash);
  LimitLeft = targetPoint.x;
  if (!MileStoneList.empty()) MileStoneList.erase(MileStoneList.begin());
  isJump = false;
  IsDash = false;
}

void PlayerController::SuperDash(float _speedDash) {
  Transform& t = transform();
  if (InArena(RunState::Of(World()).gameMode)) {
    if (TargetList.empty()) {
      IsDash = false;
      return;
    }
    Vector3 p = t.position();
    Transform& target = *TargetList.front();
    Vector3 q = target.position();
    // A touch is a contact that begins: a cube that already touches its target (the target moved into
    // it, or it never left since the last touch) would chase a moving one for ever, so it is there.
    if ((q - p).SqrMagnitude() < 1e-10f || AlreadyTouches(target)) {
      IsDash = false;
      return;
    }
    t.SetPosition(MoveTowards(p, q, _speedDash * DeltaTime()));
    return;
  }
  if (RunState::Of(World()).gameMode != GameMode::Course) return;
  if (t.position().x < targetPoint.x) {
    t.SetPosition(MoveTowards(t.position(), targetPoint, _speedDash * DeltaTime()));
    return;
  }
  Services::Of(*this).score.AddPoints(1);
  bool last = StepDash <= 0 || MileStoneList.size() < 2;
  if (last) {
    // The silent last arrival ends the chain; so does a chain that finds no next stop point.
    isJump = false;
    IsDash = false;
    IsSuper = false;
    if (StepDash > 0) StepDash = 0;  // so the super power-up, which waits for the steps to run out, ends too
    if (!MileStoneList.empty()) MileStoneList.erase(MileStoneList.begin());
    return;
  }
  Services::Of(*this).sound.PlaySound(SoundId::Dash);
  IsDash = true;
  --StepDash;
  MileStoneList.erase(MileStoneList.begin());
  targetPoint = {MileStoneList.front(), t.position().y, 0};
}

Routine PlayerController::DashAnimation() {
  transform().localScale = {1, 1, 1};
  for (;;) {
    if (!IsDash) {
      StartRoutine(FallAnimation(0.05f));
      co_return;
    }
    if (isDie) co_return;
    Vector3& s = transform().localScale;
    float dt = DeltaTime();
    if (s.x < kDashWidth) s = {s.x + kDashSquashRate * dt, s.y - kDashSquashRate * dt, 1};
    co_await NextFrame{};
  }
}

}  // namespace Pellmora

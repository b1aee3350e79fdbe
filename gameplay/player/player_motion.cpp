/*
 * Drives the cube frame by frame. A dead cube only sinks, a dashing one follows the dash alone,
 * and otherwise it moves sideways, listens for a tap and bounces. Sideways motion and taps wait
 * for isPlay, which PlayGame sets shortly after the state turns to Playing, while the bounce runs
 * from the start. Bounce moves the cube and reports its turns, and these start the widening and
 * stretching routines, which share isJump as their switch.
 */
#include "gameplay/flow/game_manager.h"
#include "gameplay/motion/bounce.h"
#include "gameplay/player/player_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/render.h"
#include "platform/services/character_store.h"
#include "platform/services/services.h"

namespace Pellmora {

void PlayerController::OnCreate() {
  MileStoneList.clear();
  // Room for every stop point and target a run keeps at once, so play never grows them.
  MileStoneList.reserve(256);
  TargetList.reserve(16);
}

void PlayerController::OnActivate() {
  gameStateChanged = RunState::Of(World()).GameStateChanged.Connect<&PlayerController::OnGameStateChanged>(this);
  Services::Of(*this).characters.CharacterChanged.Subscribe<&PlayerController::ChangeCharAction>(this);
}

void PlayerController::OnDeactivate() {
  gameStateChanged.Disconnect();
  Services::Of(*this).characters.CharacterChanged.Unsubscribe<&PlayerController::ChangeCharAction>(this);
}

void PlayerController::OnFirstFrame() {
  animator = gameObject().GetComponent<Animator>();
  if (!trail) trail = gameObject().GetComponent<TrailRenderer>();
  IsDash = false;
  IsSuper = false;
  isPlay = false;
  isJump = true;
  StartRoutine(FallAnimation(0));
  MultiCoin = 1;
  TargetList.clear();
  // Needs animator and trail, so it comes after both have been looked up.
  ChangeCharAction();
}

void PlayerController::OnGameStateChanged(GameState newState, GameState /*oldState*/) {
  if (newState == GameState::Playing) StartRoutine(PlayGame());
}

Routine PlayerController::PlayGame() {
  co_await Seconds{0.2f};
  isPlay = true;
}

void PlayerController::OnUpdate() {
  float dt = DeltaTime();
  if (isDie) {
    transform().Translate({0, -3.5f * dt, 0}, Space::World);  // a dead cube sinks
    return;
  }
  if (IsDash) {
    Dash(speedDash);
    return;
  }
  // In the course a super cube stays on the dash path even in a frame where IsDash is off, so
  // neither the bounce nor a tap can come between two stops of its chain.
  if (RunState::Of(World()).gameMode == GameMode::Course && IsSuper) {
    Dash(speedDash);
    return;
  }
  // Dash frames have returned by now, so the cooldown counts only time spent outside a dash.
  // TapTest sets it back to 0 when a dash starts.
  timeTap += dt;
  if (isPlay) {
    MoveHor(speedHor);
    // Comes before the bounce, so a tap's force of 1 and downward dir already count in this
    // frame's step.
    TapTest();
  }
  BounceFall();
}

void PlayerController::MoveHor(float _speedHor) {
  float dt = DeltaTime();
  switch (RunState::Of(World()).gameMode) {
    case GameMode::Course:
      transform().Translate({_speedHor * dt, 0, 0}, Space::World);
      break;
    case GameMode::Sheets:
    case GameMode::Boss: {
      Vector3 p = transform().position();
      // Covers a share of the remaining way: at x = 3 with dt = 0.02 the share is 0.028 of 5
      // units, so x becomes 2.86. Once the cube is left of LimitLeft it is no longer pulled.
      if (p.x >= LimitLeft) transform().SetPosition(Lerp(p, Vector3{kEaseBackX, p.y, 0}, dt * kEaseBackRate));
      break;
    }
    default:
      break;
  }
}

void PlayerController::BounceFall() {
  const Bounce::Turn turn = Shape().Step(transform(), force, dir, speedVer, DeltaTime());
  if (turn.up && !isJump) StartRoutine(JumpAnimation());
  if (turn.down && isJump) StartRoutine(FallAnimation(0));
}

Routine PlayerController::JumpAnimation() {
  // Raising the flag also ends a stretch still running, since FallAnimation loops only while it is
  // down; the two never fight over the scale for long.
  isJump = true;
  while (isJump && !isDie && Shape().Widen(transform().localScale, DeltaTime())) co_await NextFrame{};
}

Routine PlayerController::FallAnimation(float seconds) {
  // The flag drops only after the wait, so a widening under way may go on until then.
  co_await Seconds{seconds};
  isJump = false;
  while (!isJump && !isDie && Shape().Stretch(transform().localScale, DeltaTime())) co_await NextFrame{};
}

Bounce PlayerController::Shape() const {
  return {.ground = posYBounce,
          .top = posYFall,
          .launch = kLaunch,
          .decay = 3.0f,
          .forceLimit = forceLimit,
          .elasticity = elasticity,
          .scaleXLimit = scaleXLimit,
          .scaleYLimit = scaleYLimit};
}

}  // namespace Pellmora

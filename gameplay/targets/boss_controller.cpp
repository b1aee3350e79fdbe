/*
 * Runs a boss from its drop-in to its return to the pool. Activation draws a level and starts the
 * fall; when that ends, isMove lets the boss creep left while the bounce goes on. Each touch by
 * the living cube takes a heal point: while some remain, the boss reddens, shakes, is pushed back
 * and may leave a drop. The last touch takes it off the cube's target list and the game's count at
 * once, and the diamonds and the return to the pool follow a moment later.
 */
#include "gameplay/targets/boss_controller.h"

#include "gameplay/flow/game_manager.h"
#include "gameplay/flow/game_tags.h"
#include "gameplay/hazards/course_piece.h"
#include "gameplay/hazards/shake.h"
#include "gameplay/motion/bounce.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/scenery/boundary_controller.h"
#include "gameplay/targets/target_drop.h"
#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/render.h"
#include "platform/services/object_pool.h"
#include "platform/services/score_keeper.h"
#include "platform/services/sound_player.h"
#include "platform/services/services.h"

namespace Pellmora {

namespace {
constexpr float kLandY = 0.5f;       // the drop-in ends here; the bounce carries it on to the ground
constexpr float kDropSpeed = 10.0f;  // units per second while dropping in
constexpr float kBackSpeed = 2.0f;   // units per second while pushed back
constexpr float kBackMargin = 0.9f;  // the push-back stops this far left of the right edge
constexpr float kCreepMargin = 0.25f;
constexpr float kFirstWait = 0.2f;
constexpr float kDropWait = 0.1f;
constexpr float kTintRed = 0.8f;
constexpr Bounce kBounce{.ground = 0.0f,
                         .top = 4.5f,
                         .launch = 3.0f,
                         .decay = 3.0f,
                         .forceLimit = BossController::forceLimit,
                         .elasticity = BossController::elasticity,
                         .scaleXLimit = BossController::scaleXLimit,
                         .scaleYLimit = BossController::scaleYLimit};

}  // namespace

void BossController::OnCreate() {
  playerController = FindPlayerController(World());
  spriteRenderUnit = gameObject().GetComponent<SpriteRenderer>();
}

void BossController::OnActivate() {
  // A pooled boss is activated again for a new life, so everything the last one changed is set
  // anew here.
  if (!playerController) playerController = FindPlayerController(World());
  isBack = false;
  isMove = false;
  isDie = false;
  isJump = true;
  leftLimit = LeftEdge(World()) + kCreepMargin;
  const int levels = static_cast<int>(bossLevel.size());
  point = Rng().Range(0, levels);
  if (point < levels) {
    const BossLevel& level = bossLevel[static_cast<std::size_t>(point)];
    healPoint = level.healPoint;
    if (spriteRenderUnit) spriteRenderUnit->look = level.sprite;
  } else {
    healPoint = 1;  // no levels: a boss that falls at the first hit
  }
  // The share of green and blue lost per hit: 4 heal points give 0.2, so the hits leave 0.6, 0.4
  // and 0.2 before the last one fells it. The test keeps a level with 0 points from dividing by
  // zero.
  step = healPoint > 0 ? kTintRed / static_cast<float>(healPoint) : 0.0f;
  StartRoutine(FallDown());
  // Clears the red tint left from an earlier life.
  if (spriteRenderUnit) spriteRenderUnit->color = {1, 1, 1, 1};
}

void BossController::OnUpdate() {
  BounceFall();
  // The bounce above goes on in any case; sideways motion waits for the drop-in to end and stops
  // when the cube is dead.
  if (!isMove || !playerController || playerController->IsDie()) return;
  if (isBack)
    MoveBack();
  else
    MoveHor();
}

void BossController::BounceFall() {
  const Bounce::Turn turn = kBounce.Step(transform(), force, index, speedVer, DeltaTime());
  if (turn.up && !isJump) StartRoutine(JumpAnimation());
  if (turn.down && isJump) StartRoutine(FallAnimation());
}

void BossController::MoveHor() {
  Transform& t = transform();
  // The speed is divided by ten: a speedHor of 10 creeps 1 unit a second, until leftLimit is
  // reached.
  if (leftLimit < t.position().x) t.Translate({-speedHor * DeltaTime() / 10.0f, 0, 0}, Space::World);
}

void BossController::MoveBack() {
  Transform& t = transform();
  const float x = t.position().x;
  // Whichever comes first ends the push: the distance set at the hit, or the margin before the
  // right edge, which keeps the boss on screen.
  if (x < posX && x < RightEdge(World()) - kBackMargin) {
    t.Translate({kBackSpeed * DeltaTime(), 0, 0}, Space::World);
    return;
  }
  isBack = false;
  if (isJump) {
    // Pushed back while rising: it falls from where it is.
    force = 1.0f;
    index = -1;
    StartRoutine(FallAnimation());
  }
}

Routine BossController::FallDown() {
  co_await Seconds{kFirstWait};
  // From y = 7.5 this drop alone would take 0.7 seconds; the bounce also steps in these frames.
  while (transform().position().y > kLandY) {
    transform().Translate({0, -kDropSpeed * DeltaTime(), 0}, Space::World);
    co_await NextFrame{};
  }
  isMove = true;
}

Routine BossController::JumpAnimation() {
  // Setting isJump ends a running FallAnimation, and clearing it there ends this one, so the flag
  // decides which routine shapes the boss.
  isJump = true;
  while (isJump && kBounce.Widen(transform().localScale, DeltaTime())) co_await NextFrame{};
}

Routine BossController::FallAnimation() {
  isJump = false;
  while (!isJump && kBounce.Stretch(transform().localScale, DeltaTime())) co_await NextFrame{};
}

Routine BossController::Shake() { return ShakeRoutine(transform(), originalPos, shaking, shakeDuration, shakeAmplitude); }

void BossController::OnContactBegin(Collider& other) {
  if (other.gameObject().tag != Tags::Player) return;
  // A felled boss stays in the scene until Die returns it; testing isDie keeps a second touch in
  // that time from lowering BossCount twice.
  if (!playerController || playerController->IsDie() || isDie) return;
  Services::Of(*this).score.AddPoints(2);
  --healPoint;
  if (healPoint > 0) {
    const float gb = step * static_cast<float>(healPoint);
    if (spriteRenderUnit) spriteRenderUnit->color = {kTintRed, gb, gb, 1};
    isBack = true;
    // Measured from the place of this hit, so a hit during a push sets a new goal further right.
    posX = transform().position().x + distanceBack;
    StartRoutine(DropCollect());
    StartRoutine(Shake());
    return;
  }
  isDie = true;
  // The cube's super dash aims at the front of this list, so the boss must leave it before going
  // back to the pool.
  LeaveTargetList(playerController, transform());
  GameManager& gm = GameManager::InScene(World());
  // The game controller brings the next boss once the count is 0, which can happen while this one
  // still waits in Die.
  --gm.BossCount;
  ++gm.bossesKilled;
  Services::Of(*this).sound.PlaySound(SoundId::Hit, {.special = true});
  StartRoutine(Die());
}

Routine BossController::DropCollect() {
  co_await Seconds{kDropWait};
  RollDrop(World(), transform().position());
}

Routine BossController::Die() {
  co_await Seconds{kDropWait};
  const GameManager& gm = GameManager::InScene(World());
  ObjectPool& pool = ObjectPool::InScene(World());
  Random& rng = Rng();
  const int least = gm.minCoinDrop;
  const int most = gm.maxCoinDrop;
  // A fresh draw before every diamond. The count goes up for each diamond asked for, placed or not: an
  // empty stock must not keep the loop going.
  for (int i = 0;; ++i) {
    // With limits 2 and 4, the first two diamonds always come, since no draw is below 2. A third
    // needs a draw of 3 or 4, a fourth a draw of 4, so small numbers are likelier than one single
    // draw would make them.
    const int n = rng.Range(least, most + 1);
    if (i >= n) break;
    GameObject* diamond = pool.Take("Diamond");
    const Vector3 p = rng.InsideUnitSphere();
    if (diamond) diamond->transform.SetPosition(transform().position() + p);
  }
  // Comes last, since the loop still places the diamonds around the boss's own position.
  pool.Return(&gameObject());
}

}  // namespace Pellmora

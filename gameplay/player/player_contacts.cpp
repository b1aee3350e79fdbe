/*
 * Sorts what the cube touches by tag: an obstacle kills it unless it is super, a diamond pays
 * coins and goes back to the pool, a target ends the dash. Death sets isDie before PlayerDied is
 * raised, so listeners already see a dead cube, while DieAni stretches the body over the following
 * frames. The trail and animation of the chosen character are applied here too.
 */
#include <string>

#include "gameplay/flow/game_tags.h"
#include "gameplay/flow/run_state.h"
#include "gameplay/player/player_controller.h"
#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/render.h"
#include "platform/services/character_store.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/object_pool.h"
#include "platform/services/sound_player.h"
#include "platform/services/services.h"

namespace Pellmora {

void PlayerController::OnContactBegin(Collider& other) {
  if (isDie) return;
  const Tag& tag = other.gameObject().tag;
  if (tag == Tags::Obstacle) {
    if (IsSuper) return;
    if (IsRoutineRunning(dashCoroutine)) StopRoutine(dashCoroutine);
    StartRoutine(DieAni(0.05f));
    Die();
  } else if (tag == Tags::Diamond) {
    Services::Of(*this).sound.PlaySound(SoundId::Coin);
    Services::Of(*this).wallet.AddCoins(MultiCoin);
    ObjectPool::InScene(World()).Return(&other.gameObject());
  } else if (tag == Tags::Target) {
    Services::Of(*this).sound.PlaySound(SoundId::Collide);
    IsDash = false;
    // Each target touched spends one step: with StepDash at 2 the first touch leaves 1 and keeps
    // IsSuper, the second leaves 0 and ends it.
    if (StepDash >= 1) --StepDash;
    if (StepDash == 0) IsSuper = false;
  }
}

void PlayerController::Die() {
  isDie = true;
  if (Event<>& died = RunState::Of(World()).PlayerDied; died.HasSubscribers()) died.Raise();
}

Routine PlayerController::DieAni(float seconds) {
  co_await Seconds{seconds};
  isJump = false;
  for (;;) {
    Vector3& s = transform().localScale;
    if (s.y >= scaleYLimit) co_return;
    float d = elasticity * DeltaTime();
    s = {s.x - d, s.y + d, 1};
    co_await NextFrame{};
  }
}

void PlayerController::ChangeCharAction() {
  CharacterStore& store = Services::Of(*this).characters;
  int i = store.CurrentIndex();
  const auto& list = store.Characters();
  // The character index counts from 1, so index 1 reads list[0]; an index outside the list leaves
  // the trail's colours alone.
  if (i >= 1 && i <= static_cast<int>(list.size()) && trail) {
    Color c = list[static_cast<std::size_t>(i - 1)].trailColor;
    trail->startColor = {c.r, c.g, c.b, 1};
    trail->endColor = {c.r, c.g, c.b, 0};
  }
  if (animator) animator->Play(i);
}

}  // namespace Pellmora

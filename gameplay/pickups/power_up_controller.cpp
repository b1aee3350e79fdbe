#include "gameplay/pickups/power_up_controller.h"

#include "gameplay/flow/game_manager.h"
#include "gameplay/flow/game_tags.h"
#include "gameplay/player/player_controller.h"
#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/services/object_pool.h"
#include "platform/services/sound_player.h"
#include "platform/services/services.h"

namespace Pellmora {

namespace {
// More effect objects than any kind takes, so a pickup never grows the list.
constexpr std::size_t kEffectCapacity = 4;
constexpr float kEffectHeight = 0.5f;
}  // namespace

PowerUpController::PowerUpController(std::string_view effectType) : effectType(effectType) {
  speedFollow = followSpeed;
  itemList.reserve(kEffectCapacity);
}

void PowerUpController::OnContactBegin(Collider& other) {
  // Only the cube picks a power-up up, and only one lying on the course (not already running).
  if (other.gameObject().tag != Tags::Player || !playerController || isFixed) return;
  if (AlreadyActive()) return;
  Services::Of(*this).sound.PlaySound(SoundId::PowerUp);
  isFixed = true;  // rides with the cube from the next frame on
  if (auto& picked = RunState::Of(World()).PowerUpPickedUp; picked.HasSubscribers()) picked.Raise(*this);
  Grant();
  TakeEffect();
  StartRoutine(RunPowerUp());
}

Routine PowerUpController::RunPowerUp() {
  float t = 0;  // game time, which the slow motion itself scales
  while (Lasts(t) && !playerController->IsDie()) {
    t += DeltaTime();
    co_await NextFrame{};
  }
  Revoke();
  EndPowerUp();
}

void PowerUpController::TakeEffect() {
  GameObject* effect = ObjectPool::InScene(World()).Take(effectType);
  if (!effect) return;
  itemList.push_back(effect);  // within the reserved room
  const Vector3 cube = playerController->transform().position();
  effect->transform.SetPosition({cube.x, cube.y + kEffectHeight, 0});
}

void PowerUpController::EndPowerUp() {
  for (GameObject* effect : itemList) PutAway(*effect);
  itemList.clear();
  --GameManager::InScene(World()).PowerCount;
  if (auto& ended = RunState::Of(World()).PowerUpEnded; ended.HasSubscribers()) ended.Raise(*this);
  PutAway(gameObject());
}

}  // namespace Pellmora

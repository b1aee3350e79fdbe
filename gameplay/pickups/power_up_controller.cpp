#include "gameplay/pickups/power_up_controller.h"

#include "gameplay/flow/game_manager.h"
#include "gameplay/player/player_controller.h"
#include "platform/engine/collider.h"
#include "platform/engine/game_object.h"
#include "platform/services/object_pool.h"
#include "platform/services/sound_player.h"

namespace Pellmora {

namespace {
// More effect objects than any kind takes, so a pickup never grows the list.
constexpr std::size_t kEffectCapacity = 4;
constexpr float kEffectHeight = 0.5f;
}  // namespace

PowerUpController::PowerUpController() {
  speedFollow = followSpeed;
  itemList.reserve(kEffectCapacity);
}

bool PowerUpController::TouchedByCube(const Collider& other) const {
  return other.gameObject().tag == "Player" && playerController && !isFixed;
}

void PowerUpController::BeginPickup() {
  SoundPlayer::Instance().PlaySound(SoundId::PowerUp, false, true, 1.0f);
  isFixed = true;
  if (PickedUp.HasSubscribers()) PickedUp.Raise(*this);
}

void PowerUpController::TakeEffect(std::string_view type) {
  ObjectPool* pool = ObjectPool::Instance();
  GameObject* effect = pool ? pool->Take(type, true) : nullptr;
  if (!effect) return;
  itemList.push_back(effect);  // within the reserved room
  const Vector3 cube = playerController->transform().position();
  effect->transform.SetPosition({cube.x, cube.y + kEffectHeight, 0});
}

bool PowerUpController::CubeIsDead() const { return playerController->IsDie(); }

void PowerUpController::EndPowerUp() {
  for (GameObject* effect : itemList) PutAway(*effect);
  itemList.clear();
  if (GameManager* gm = GameManager::Instance()) --gm->PowerCount;
  if (Ended.HasSubscribers()) Ended.Raise(*this);
  PutAway(gameObject());
}

}  // namespace Pellmora

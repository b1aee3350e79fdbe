#include "gameplay/targets/target_drop.h"

#include <algorithm>

#include "gameplay/flow/game_manager.h"
#include "gameplay/flow/pool_types.h"
#include "gameplay/player/player_controller.h"
#include "platform/engine/engine.h"
#include "platform/services/object_pool.h"

namespace Pellmora {

void RollDrop(Engine& world, Vector3 at) {
  GameManager& gm = GameManager::InScene(world);
  ObjectPool& pool = ObjectPool::InScene(world);
  Random& rng = world.random;
  // The diamond test is strict, the power-up test is not.
  if (rng.Value() < gm.coinFrequency) {
    if (GameObject* diamond = pool.Take("Diamond")) diamond->transform.SetPosition(at);
    return;
  }
  if (!(rng.Value() <= gm.powerUpFrequency) || gm.PowerCount >= gm.powerMax) return;
  const std::string_view type = PickType(gm.powerUpTypes, rng);
  GameObject* power = pool.Take(type);
  // A power-up that never came out could not give its 1 back.
  if (!power) return;
  ++gm.PowerCount;
  power->transform.SetPosition(at);
}

void LeaveTargetList(PlayerController* player, const Transform& target) {
  if (!player) return;
  auto& list = player->TargetList;
  auto it = std::find(list.begin(), list.end(), &target);
  if (it != list.end()) list.erase(it);
}

}  // namespace Pellmora

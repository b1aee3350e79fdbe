// The sheet waves (mode 1) and the bosses (mode 2): placed near the right edge at y = 7.5, from where they
// fall in by themselves.
#include <array>

#include "gameplay/flow/game_manager.h"
#include "gameplay/flow/pool_types.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/scenery/boundary_controller.h"
#include "gameplay/targets/sheet_controller.h"
#include "platform/engine/engine.h"
#include "platform/services/object_pool.h"

namespace Pellmora {

namespace {
constexpr float kSpawnY = 7.5f;
constexpr float kRestLow = 0.5f;
constexpr float kRestHigh = 4.5f;
constexpr float kChainAbove = 1.0f;


GameObject* Take(const Engine& world, std::string_view type) { return ObjectPool::InScene(world).Take(type); }
}  // namespace

void GameManager::CreateSheetObject() {
  Random& rng = Rng();
  const float r = RightEdge(World());
  const int size = rng.Range(1, 4);
  std::array<float, 3> slots{r - 3, r - 2, r - 1};
  std::size_t slotsLeft = slots.size();
  // Counts the sheets actually placed: one the pool could not give would never break, and the wave would
  // never end. The draws stay as they are whatever the pool gives.
  SheetCount = 0;
  for (int i = 1; i <= size; ++i) {
    const auto k = static_cast<std::size_t>(rng.Range(0, static_cast<int>(slotsLeft)));
    const float x = slots[k];
    // No two sheets of a wave share a slot.
    for (std::size_t j = k; j + 1 < slotsLeft; ++j) slots[j] = slots[j + 1];
    --slotsLeft;

    GameObject* object = Take(World(), PickType(kSheetTypes, rng));
    SheetController* sheet = object ? object->GetComponent<SheetController>() : nullptr;
    if (object && !sheet) {
      ObjectPool::InScene(World()).Return(object);  // not a sheet: it could never break and end the wave
      object = nullptr;
    }
    if (object) object->transform.SetPosition({x, kSpawnY, 0});
    const float posY = rng.Range(kRestLow, kRestHigh);
    const bool move = rng.Value() <= moveSheetFrequency;
    if (!sheet) continue;
    sheet->posY = posY;
    sheet->isMove = move;
    ++SheetCount;
    if (move) continue;
    // A still sheet hangs on a chain that travels with it.
    if (GameObject* chain = Take(World(), "Chain")) {
      const Vector3 p = object->transform.position();
      chain->transform.SetPosition({p.x, p.y + kChainAbove, p.z});
      chain->SetParent(object, GameObject::Keep::WorldPosition);
    }
  }
  if (SheetCount > 0) ++wavesPlaced;
}

void GameManager::CreateBossObject() {
  GameObject* boss = Take(World(), "Boss");
  // Counted only when there is one: a boss that never came could never die and let the next one in.
  if (!boss) return;
  ++BossCount;
  boss->transform.SetPosition({RightEdge(World()) - 1, kSpawnY, 0});
  Cube().TargetList.push_back(&boss->transform);
  ++bossesPlaced;
}

}  // namespace Pellmora

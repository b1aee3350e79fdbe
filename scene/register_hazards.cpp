#include "gameplay/hazards/float_stone_controller.h"
#include "gameplay/hazards/obstacle_controller.h"
#include "gameplay/hazards/stone_bar_controller.h"
#include "gameplay/hazards/stone_bar_group_controller.h"
#include "scene/field_checks.h"
#include "scene/registration.h"

namespace Pellmora {

void RegisterHazards(BehaviourRegistry& registry) {
  registry.Add<ObstacleController>("ObstacleController");
  registry.Add<FloatStoneController>("FloatStoneController");
  registry.Add<StoneBarGroupController>("StoneBarGroupController");
  registry.Add<StoneBarController>("StoneBarController");
  // Columns stand 4 or 5 apart from 6 behind the cube to at most 6 ahead of it, so at most four are out at
  // once, each with up to two stones or columns and one chain.
  const char* why = "the endless course keeps up to four columns out at once";
  registry.RequireStock("Stone", 8, why);
  registry.RequireStock("StoneColumn", 8, why);
  registry.RequireStock("Chain", 4, why);
  registry.RequireStock("FloatStone", 4, why);
  registry.RequireStock("BarGroup", 4, why);
}

}  // namespace Pellmora

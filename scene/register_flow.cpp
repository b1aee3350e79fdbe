#include "gameplay/flow/game_manager.h"
#include "gameplay/player/player_controller.h"  // playerController: a pointer field needs its pointee complete
#include "scene/field_checks.h"
#include "scene/registration.h"

namespace Pellmora {

void RegisterFlow(BehaviourRegistry& registry) {
  registry.Add<GameManager>("GameManager")
      .Require("playerController")
      .Check([](const GameManager& g) {
        return First(g.maxCoinDrop >= g.minCoinDrop
                         ? ReadError{}
                         : ReadError::Because("must not be below minCoinDrop").At("maxCoinDrop"),
                     g.playerController ? ReadError{} : ReadError::Because("must name the cube").At("playerController"));
      });
  registry.RequireObject(ObjectMatch::Behaviour("GameManager"), "the game controller runs every mode");
  // A restarted controller places the cube from the border as soon as it is created.
  registry.RequireOrder(ObjectMatch::Behaviour("GameManager"), ObjectMatch::Behaviour("BoundaryController"),
                        "a restarted game controller reads the screen border when it is created");
  registry.RequireStock("StoneColumn", 3, "the wall of modes 1 and 2 stacks two columns on a foot");
}

}  // namespace Pellmora

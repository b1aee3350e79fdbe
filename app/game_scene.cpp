/*
 * Loads a scene file against a registry of the gameplay behaviours plus MenuLayer. The registry is
 * rebuilt for each load and carries two demands: a MenuLayer must exist, and GameManager must come
 * before it.
 */
#include "app/game_scene.h"

#include "app/menu_layer.h"
#include "scene/registration.h"

namespace Pellmora {

BehaviourRegistry GameRegistry() {
  BehaviourRegistry registry;
  RegisterGameplay(registry);
  registry.Add<MenuLayer>("MenuLayer");
  registry.RequireObject(ObjectMatch::Behaviour("MenuLayer"), "the runner and the window press its buttons");
  registry.RequireOrder(ObjectMatch::Behaviour("MenuLayer"), ObjectMatch::Behaviour("GameManager"),
                        "the menu drives the game controller created before it");
  return registry;
}

SceneLoad LoadGameScene(const std::string& path) { return ReadSceneFile(path, GameRegistry()); }

}  // namespace Pellmora

/*
 * Finds the scene file to play and reads it against a registry of the behaviours it may name. Each
 * load builds that registry afresh, with the menu's own rules added after the gameplay's.
 */
#include "app/run/game_scene.h"

#include <filesystem>
#include <system_error>

#include "app/run/menu_layer.h"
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

std::string GameScenePath() {
  namespace fs = std::filesystem;
  // The error_code overloads report failure instead of throwing, so an unreadable link or a
  // missing installed file falls through to the source tree's path.
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path installed = exe.parent_path().parent_path() / "share" / "pellmora" / "pellmora.scene.json";
    if (fs::is_regular_file(installed, error)) return installed.string();
  }
  return kDefaultScenePath;
}

SceneLoad LoadGameScene(const std::string& path) { return ReadSceneFile(path, GameRegistry()); }

}  // namespace Pellmora

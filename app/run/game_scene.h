#pragma once
// The game's scene: every gameplay folder's behaviours plus the app's own, checked against the scene file.
#include <string>

#include "scene/behaviour_registry.h"
#include "scene/scene_file.h"

namespace Pellmora {

// The scene file in the source tree, where a build-folder run and the tests find it.
inline constexpr const char* kDefaultScenePath = PELLMORA_SCENE_FILE;
// The scene file the program plays by default: an installed game's own, <prefix>/share/pellmora/ beside
// <prefix>/bin/pellmora, found from the running executable; otherwise kDefaultScenePath.
std::string GameScenePath();

BehaviourRegistry GameRegistry();
// Reads and checks the game's scene file; on a fault `error` says what is wrong and where.
SceneLoad LoadGameScene(const std::string& path = kDefaultScenePath);

}  // namespace Pellmora

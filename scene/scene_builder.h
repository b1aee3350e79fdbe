#pragma once
// Builds a checked scene file into the engine. Every object is made not live, given its parts and its
// fields, then awakened, in the file's order; the pool's stock is filled right after the pool object.
#include "platform/engine/engine.h"
#include "scene/scene_file.h"

namespace Pellmora {

// Declares the scene's characters, installs the scene as the engine's scene builder (so a reload, the
// game controller's restart, builds it again from memory) and builds it now. `scene` must outlive the
// engine's use of it.
void LoadScene(Engine& engine, const SceneFile& scene);

// The scene builder itself: builds every object of the scene into an engine whose scene is empty.
void BuildSceneObjects(Engine& engine, const SceneFile& scene);

}  // namespace Pellmora

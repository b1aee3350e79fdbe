/*
 * Finds the cube by tag once, then sets the effect's position from it on each update; with no cube
 * found, the effect stays where it was.
 */
#include "gameplay/scenery/exf_controller.h"

#include "gameplay/flow/game_tags.h"
#include "platform/engine/engine.h"

namespace Pellmora {

namespace {
Transform* FindPlayerTransform(const Engine& world) {
  GameObject* cube = world.FindWithTag(Tags::Player);
  return cube ? &cube->transform : nullptr;
}
}  // namespace

void ExfController::OnFirstFrame() { playerTrans = FindPlayerTransform(World()); }

void ExfController::OnUpdate() {
  if (!playerTrans) return;
  const Vector3 cube = playerTrans->position();
  transform().SetPosition({cube.x, cube.y + height, 0});
}

}  // namespace Pellmora

#pragma once
// What every course piece needs: the cube, found once by its tag, and the test that the cube has left the
// piece behind.
#include "gameplay/flow/game_tags.h"
#include "gameplay/player/player_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace Pellmora {

// The cube's behaviour in `world`, or null while no active object is tagged "Player".
inline PlayerController* FindPlayerController(const Engine& world) {
  GameObject* cube = world.FindWithTag(Tags::Player);
  return cube ? cube->GetComponent<PlayerController>() : nullptr;
}

// Strict: a gap of exactly `rangeOut` keeps the piece in play.
inline bool IsLeftBehind(const PlayerController* player, const Transform& piece, float rangeOut) {
  return player && player->transform().position().x - piece.position().x > rangeOut;
}

}  // namespace Pellmora

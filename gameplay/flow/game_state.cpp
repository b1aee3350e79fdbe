/*
 * Maps each state to a string literal, so the caller has nothing to free.
 */
#include "gameplay/flow/game_state.h"

namespace Pellmora {

const char* GameStateName(GameState s) {
  switch (s) {
    case GameState::Prepare: return "Prepare";
    case GameState::Playing: return "Playing";
    case GameState::Paused: return "Paused";
    case GameState::PreGameOver: return "PreGameOver";
    case GameState::GameOver: return "GameOver";
  }
  // Reached only by values outside the enumerators.
  return "?";
}

}  // namespace Pellmora

/*
 * Numbers the states of a run and declares their name lookup.
 */
#pragma once

namespace Pellmora {

enum class GameState : int { Prepare = 0, Playing = 1, Paused = 2, PreGameOver = 3, GameOver = 4 };
const char* GameStateName(GameState s);

}  // namespace Pellmora

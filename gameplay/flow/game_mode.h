#pragma once
// The three modes that share the one scene. The values are the mode's number, as the menu's buttons,
// the replays and `--mode` give it.
namespace Pellmora {

enum class GameMode : int {
  Course = 0,  // the endless course of stones and columns
  Sheets = 1,  // waves of breakable sheets
  Boss = 2,    // one boss after another
};

inline constexpr int kGameModeCount = 3;

// The sheets and the boss are played in one arena the cube dashes across, not along a course.
constexpr bool InArena(GameMode m) { return m == GameMode::Sheets || m == GameMode::Boss; }

}  // namespace Pellmora

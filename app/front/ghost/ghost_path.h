#pragma once
// A best run's cube, step by step: where it stood after each step of its replay, worked out before the
// player's run by playing the replay headless, so that drawing the ghost in play costs a look-up.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/tools/replay.h"

namespace Pellmora {

struct SceneFile;

// A replay's bytes as the window plays them (a ghost, WATCH): one recorded with this scene file, with
// the scene's own pool stocks. Nothing, with `why` in words for the screen and the whole reason on
// standard error, for anything else.
std::optional<ReplayReader> ReadShownReplay(std::string_view bytes, uint64_t sceneChecksum, std::string& why);

struct GhostPath {
  // The most steps a ghost is traced for (half an hour of play): a replay of more plays only so far.
  static constexpr uint32_t kMaxSteps = 30 * 60 * 30;
  struct At {
    float x, y;
  };
  uint64_t seed = 0;
  int mode = 0;
  // steps[k]: the cube after k steps of the run (0: as the build left it), until the cube died or the
  // replay ended.
  std::vector<At> steps;
  const At* After(int64_t step) const {
    return step >= 0 && static_cast<uint64_t>(step) < steps.size() ? &steps[static_cast<std::size_t>(step)] : nullptr;
  }
};

// Plays the replay headless on a runner of its own (its own engine, services and run state: the
// player's run is left as it was) and notes its cube after every step. Nothing, with `why` for the
// screen, when the replay is not one to show or goes another way.
std::optional<GhostPath> TraceGhost(const SceneFile& scene, uint64_t sceneChecksum, std::string_view bytes,
                                    std::string& why);

}  // namespace Pellmora

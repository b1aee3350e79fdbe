/*
 * Checks a replay's bytes and plays them on a separate Runner to collect the cube's positions.
 * ReadShownReplay turns away bytes that cannot be read, were recorded with another scene file or
 * carry settings a game in the window does not have. TraceGhost hands the accepted reader to a
 * ReplayPlayer and notes the cube after each step. Each refusal sets why for the screen, prints a
 * reason to standard error and returns nothing.
 */
#include "app/front/ghost/ghost_path.h"

#include <algorithm>
#include <cstdio>

#include "app/run/runner.h"
#include "app/tools/replay_driver.h"
#include "gameplay/flow/game_tags.h"
#include "gameplay/player/player_controller.h"

namespace Pellmora {

std::optional<ReplayReader> ReadShownReplay(std::string_view bytes, uint64_t sceneChecksum, std::string& why) {
  ReadError error;
  std::optional<ReplayReader> reader = ReplayReader::Parse(bytes, error);
  if (!reader) {
    std::fprintf(stderr, "pellmora: the run's replay cannot be read: %s\n", error.Message().c_str());
    why = "THE RUN'S REPLAY IS DAMAGED";
    return std::nullopt;
  }
  if (reader->Header().sceneChecksum != sceneChecksum) {
    std::fprintf(stderr, "pellmora: the run's replay was recorded with a scene file whose checksum is %s, not %s\n",
                 HashText(reader->Header().sceneChecksum).c_str(), HashText(sceneChecksum).c_str());
    why = "THE RUN WAS PLAYED WITH ANOTHER VERSION OF THE GAME";
    return std::nullopt;
  }
  // Only a negative stockCap passes, with a mode from 0 to 2, the range DailyGhosts::kModes
  // covers.
  if (reader->Header().stockCap >= 0 || reader->Header().mode < 0 || reader->Header().mode > 2) {
    std::fprintf(stderr, "pellmora: the run's replay is not of a game played in the window\n");
    why = "THE RUN'S REPLAY IS NOT OF A GAME";
    return std::nullopt;
  }
  return reader;
}

namespace {

const PlayerController* CubeOf(Engine& engine) {
  GameObject* cube = engine.FindWithTag(Tags::Player);
  return cube ? cube->GetComponent<PlayerController>() : nullptr;
}

}  // namespace

std::optional<GhostPath> TraceGhost(const SceneFile& scene, uint64_t sceneChecksum, std::string_view bytes,
                                    std::string& why) {
  std::optional<ReplayReader> reader = ReadShownReplay(bytes, sceneChecksum, why);
  if (!reader) return std::nullopt;
  GhostPath path;
  path.seed = reader->Header().seed;
  path.mode = reader->Header().mode;
  // One entry more than the frames, since steps[0] is the position before the first step: 900
  // frames need up to 901. The cap also bounds what is reserved for a very long replay.
  path.steps.reserve(std::min(reader->TotalFrames(), GhostPath::kMaxSteps) + 1);
  Runner runner(scene);  // services of its own: the player's coins and bests never see the ghost's
  // The player takes the reader over, so what the path needs from its header is read before this.
  ReplayPlayer player(std::move(*reader), runner);
  auto note = [&] {
    const PlayerController* cube = CubeOf(runner.engine());
    // Tested before the position is stored, so steps ends with the last one at which the cube
    // lived.
    if (!cube || cube->IsDie()) return false;
    const Vector3 at = cube->gameObject().transform.position();
    path.steps.push_back({at.x, at.y});
    return true;
  };
  // Played to its end (or the cap) even after its cube has died: a replay that goes another way
  // anywhere is no run to show.
  bool alive = note();
  // Once alive is false, note is not called again, so steps has no gaps and an index into it stays
  // the number of steps played.
  while (player.FramesPlayed() < GhostPath::kMaxSteps && !player.Finished() && player.StepOne())
    alive = alive && note();
  // One mismatch discards the whole path, with the steps noted before it.
  if (player.WentAnotherWay()) {
    std::fprintf(stderr, "pellmora: the ghost's replay went another way at frame %u\n", player.Reader().FirstMismatch()->frame);
    why = "THE RUN'S REPLAY GOES ANOTHER WAY";
    return std::nullopt;
  }
  return path;
}

}  // namespace Pellmora

#pragma once
// The runs a daily run's ghost comes from, one a mode: the player's own best run of the day's course,
// kept as its replay beside the progress (daily-best0.replay ... in the data folder, which the page
// copies to its storage like the save), and the day's best on a board once a client has fetched it
// (preferred: it is at least as good). Before each daily run the ghost's path is traced from one of
// them (app/front/ghost/ghost_path.h), or taken as it was when the run is the same.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/front/ghost/ghost_path.h"

namespace Pellmora {

struct SceneFile;

class DailyGhosts {
 public:
  static constexpr int kModes = 3;

  // `scene` outlives this; `sceneChecksum` is its file's (a replay of another scene is no ghost).
  DailyGhosts(const SceneFile& scene, uint64_t sceneChecksum) : scene(scene), sceneChecksum(sceneChecksum) {}

  // The kept replays of the folder (none: kept in memory only).
  void Load(std::optional<std::filesystem::path> folder);
  static std::filesystem::path FileOf(const std::filesystem::path& folder, int mode);

  // A daily run of `mode` beat the day's best: its replay is the mode's own best from now on, written to
  // the folder by the next WriteKept.
  void KeepOwnBest(int mode, std::string replay);
  // Writes the replays kept since the last call; false (with one line on standard error) when a file
  // cannot be written.
  bool WriteKept();
  // The player's own best run of the course of `seed` in `mode`, as replay bytes, or null.
  const std::string* OwnBest(int mode, uint64_t seed) const;

  // The day's best run on a board, as a network client fetched it (its top's first run's replay):
  // the ghost of the day's course of `seed` in `mode` from then on. Empty bytes forget it.
  void SetBoardBest(int mode, uint64_t seed, std::string replay);
  bool HasBoardBest(int mode, uint64_t seed) const {
    return mode >= 0 && mode < kModes && board[static_cast<std::size_t>(mode)].seed == seed &&
           !board[static_cast<std::size_t>(mode)].bytes.empty();
  }

  // Before a daily run of `mode` on the course of `seed`: the ghost's path, traced from the board's
  // best or else the player's own, unless the last traced was of the same replay.
  void Prepare(int mode, uint64_t seed);
  // The path Prepare left for that run, or null; and why there is none (for the screen), or empty.
  const GhostPath* Path(int mode, uint64_t seed) const;
  const std::string& Why() const { return why; }

 private:
  struct Kept {
    std::string bytes;
    bool unwritten = false;
  };
  struct Board {
    uint64_t seed = 0;
    std::string bytes;
  };
  // The replay of the ghost of that run: the board's when it is of the course, else the player's own.
  const std::string* SourceOf(int mode, uint64_t seed) const;

  const SceneFile& scene;
  uint64_t sceneChecksum;
  std::optional<std::filesystem::path> folder;
  std::array<Kept, kModes> own;
  std::array<Board, kModes> board;
  std::optional<GhostPath> path;
  std::string tracedFrom;  // the bytes `path` (or `why`) came from
  std::string why;
};

}  // namespace Pellmora

/*
 * Chooses which stored replay a daily run's ghost comes from and holds the path traced from it.
 * Load and KeepOwnBest fill the player's own runs, SetBoardBest the board's, and WriteKept saves
 * what is new. Prepare asks SourceOf for a replay, traces it and stores the result, which Path
 * hands out only for the same mode and seed. There is one path for all modes, so Prepare has to
 * come before Path, and preparing another run replaces it.
 */
#include "app/front/ghost/daily_ghosts.h"

#include <cstdio>
#include <utility>

#include "platform/files/input_file.h"
#include "platform/files/output_file.h"

namespace Pellmora {

namespace {

// The header's seed and mode, without reading the rest: a stored replay of another day's course is no
// ghost of today's (a bad file is said when it is traced).
bool IsRunOf(const std::string& bytes, int mode, uint64_t seed) {
  ReadError error;
  std::optional<ReplayReader> r = ReplayReader::Parse(bytes, error);
  return !r || (r->Header().seed == seed && r->Header().mode == mode);
}

}  // namespace

// Load and WriteKept both take the name from here, so mode 1 is read from and written to
// daily-best1.replay.
std::filesystem::path DailyGhosts::FileOf(const std::filesystem::path& folder, int mode) {
  return folder / ("daily-best" + std::to_string(mode) + ".replay");
}

void DailyGhosts::Load(std::optional<std::filesystem::path> from) {
  folder = std::move(from);
  if (!folder) return;
  for (int m = 0; m < kModes; ++m) {
    const InputFile file = ReadInputFile(FileOf(*folder, m).string(), kReplayInput);
    // Bytes just read are marked as written already, so WriteKept does not write the same file
    // back.
    if (file.Ok()) own[static_cast<std::size_t>(m)] = {file.bytes, false};
    else if (file.status != InputFile::Status::Missing) std::fprintf(stderr, "pellmora: %s\n", file.error.c_str());
  }
}

void DailyGhosts::KeepOwnBest(int mode, std::string replay) {
  if (mode < 0 || mode >= kModes || replay.empty()) return;
  // Nothing here compares the two runs: the new one replaces the old, so the caller must have
  // judged it better.
  own[static_cast<std::size_t>(mode)] = {std::move(replay), true};
}

bool DailyGhosts::WriteKept() {
  bool ok = true;
  for (int m = 0; m < kModes; ++m) {
    Kept& k = own[static_cast<std::size_t>(m)];
    // With no folder the flag stays set and the result stays true, as keeping runs in memory only
    // is no failure.
    if (!k.unwritten || !folder) continue;
    const std::string path = FileOf(*folder, m).string();
    if (std::string error = OutputFile::WriteWhole(path, k.bytes); !error.empty()) {
      std::fprintf(stderr, "pellmora: the day's best run not kept: %s\n", error.c_str());
      ok = false;
      // The flag is left set, so the next call tries this mode again; the other modes still get
      // their turn now.
      continue;
    }
    k.unwritten = false;
  }
  return ok;
}

const std::string* DailyGhosts::OwnBest(int mode, uint64_t seed) const {
  if (mode < 0 || mode >= kModes) return nullptr;
  const std::string& bytes = own[static_cast<std::size_t>(mode)].bytes;
  // The pointer leads into own, so a later Load or KeepOwnBest for this mode changes what it
  // shows.
  return !bytes.empty() && IsRunOf(bytes, mode, seed) ? &bytes : nullptr;
}

void DailyGhosts::SetBoardBest(int mode, uint64_t seed, std::string replay) {
  if (mode < 0 || mode >= kModes) return;
  board[static_cast<std::size_t>(mode)] = {seed, std::move(replay)};
}

const std::string* DailyGhosts::SourceOf(int mode, uint64_t seed) const {
  if (mode < 0 || mode >= kModes) return nullptr;
  const Board& b = board[static_cast<std::size_t>(mode)];
  if (!b.bytes.empty() && b.seed == seed) return &b.bytes;
  return OwnBest(mode, seed);
}

void DailyGhosts::Prepare(int mode, uint64_t seed) {
  const std::string* source = SourceOf(mode, seed);
  if (!source) {
    path.reset();
    tracedFrom.clear();
    why.clear();
    return;
  }
  // A failed trace is not repeated either: path stays empty and why keeps its words until the
  // bytes change.
  if (*source == tracedFrom) return;  // the same run as the attempt before: its path stands
  tracedFrom = *source;
  why.clear();
  path = TraceGhost(scene, sceneChecksum, *source, why);
  // The board's seed was given by the caller of SetBoardBest, so the replay's own header has the
  // last word here.
  if (path && (path->mode != mode || path->seed != seed)) path.reset();
}

const GhostPath* DailyGhosts::Path(int mode, uint64_t seed) const {
  return path && path->mode == mode && path->seed == seed ? &*path : nullptr;
}

}  // namespace Pellmora

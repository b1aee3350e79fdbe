#include "platform/services/save_merge.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace Pellmora {

namespace {

// disk + (ours - base), each of them 0 or more, held to 0 .. the largest total.
int64_t MergedCoins(int64_t disk, int64_t base, int64_t ours) {
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  const int64_t change = ours - base;  // cannot overflow: both are 0 .. kMost
  if (change > 0) return disk > kMost - change ? kMost : disk + change;
  return std::max<int64_t>(disk + change, 0);
}

// The board's entries: a name or an address set since the last read is ours, else the file's; the key
// first kept stays; a run waiting in either stays unless the other game has sent it since (it was
// there at the last read and the other has it no longer), this game's first.
void MergeBoardEntries(SaveData& merged, const SaveData& disk, const SaveData& base, const SaveData& ours) {
  if (ours.playerName == base.playerName) merged.playerName = disk.playerName;
  if (ours.server == base.server) merged.server = disk.server;
  if (!disk.installKey.empty()) merged.installKey = disk.installKey;
  const auto has = [](const SaveData& d, const std::string& run) {
    return std::find(d.pendingRuns.begin(), d.pendingRuns.end(), run) != d.pendingRuns.end();
  };
  std::array<std::string, SaveData::kPendingRuns> runs;
  std::size_t count = 0;
  for (const SaveData* from : {&ours, &disk})
    for (const std::string& run : from->pendingRuns) {
      const bool sent = has(base, run) && !has(from == &disk ? ours : disk, run);  // the other game sent it
      if (!run.empty() && !sent && count < runs.size() && std::find(runs.begin(), runs.end(), run) == runs.end())
        runs[count++] = run;
    }
  merged.pendingRuns = runs;
}

}  // namespace

SaveData MergeSave(const SaveData& disk, const SaveData& base, const SaveData& ours) {
  SaveData merged = ours;
  merged.coins = MergedCoins(disk.coins, base.coins, ours.coins);
  for (std::size_t m = 0; m < merged.bestScores.size(); ++m)
    merged.bestScores[m] = std::max(disk.bestScores[m], ours.bestScores[m]);
  merged.unlocked = disk.unlocked | ours.unlocked;
  merged.scoredModes = disk.scoredModes | ours.scoredModes;
  // The later day's daily bests stand; on the same day, each mode's higher one.
  if (disk.dailyDay > ours.dailyDay) {
    merged.dailyDay = disk.dailyDay;
    merged.dailyBest = disk.dailyBest;
  } else if (disk.dailyDay == ours.dailyDay) {
    for (std::size_t m = 0; m < merged.dailyBest.size(); ++m)
      merged.dailyBest[m] = std::max(disk.dailyBest[m], ours.dailyBest[m]);
  }
  // A gift given by either game is given for that day.
  for (std::size_t g = 0; g < merged.giftDays.size(); ++g) merged.giftDays[g] = std::max(disk.giftDays[g], ours.giftDays[g]);
  MergeBoardEntries(merged, disk, base, ours);
  return merged;
}

}  // namespace Pellmora

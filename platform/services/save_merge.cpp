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

}  // namespace

SaveData MergeSave(const SaveData& disk, const SaveData& base, const SaveData& ours) {
  SaveData merged = ours;
  merged.coins = MergedCoins(disk.coins, base.coins, ours.coins);
  for (std::size_t m = 0; m < merged.bestScores.size(); ++m)
    merged.bestScores[m] = std::max(disk.bestScores[m], ours.bestScores[m]);
  merged.unlocked = disk.unlocked | ours.unlocked;
  merged.scoredModes = disk.scoredModes | ours.scoredModes;
  return merged;
}

}  // namespace Pellmora

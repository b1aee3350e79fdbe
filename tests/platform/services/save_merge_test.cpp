// A save over a file another game wrote since this one read it keeps what each of them won.
#include "platform/services/save_merge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace Pellmora {
namespace {

// Checks MergeSave, which takes the save now on disk, the base this game last read and the save it
// is about to write, and returns one save. Values and Daily build small saves that differ only in
// the fields under test, and tables of cases run them through the merge. Coins merge by this
// game's change since the base, bests and masks by what either side holds, and settings come from
// the saving game alone.
constexpr int64_t kTop = INT64_MAX;

// Bests left out are zeros, and unlocked defaults to 1, so a case that names no mask expects 1
// back. Fields not set here keep SaveData's own defaults.
SaveData Values(int64_t coins, std::array<int64_t, 3> bests = {}, uint32_t unlocked = 1, uint32_t scored = 0) {
  SaveData d;
  d.coins = coins;
  d.bestScores = bests;
  d.unlocked = unlocked;
  d.scoredModes = scored;
  return d;
}

TEST(MergeSave, KeepsTheCoinsAndTheBestsOfBothGames) {
  struct Case {
    const char* name;
    SaveData disk, base, ours;
    int64_t coins;
    std::array<int64_t, 3> bests;
    uint32_t unlocked, scored;
  };
  // Coins come out as disk + (ours - base), held between 0 and kTop: 90 + (55 - 40) = 105, 60 +
  // (10 - 40) = 30, and 0 + (20 - 100) stops at 0. The masks join bit by bit, 5 with 3 giving 7
  // and 5 with 9 giving 13. The kTop rows need the limit applied without the sum overflowing
  // int64_t.
  const Case cases[] = {
      {"no other game: ours as it is", Values(40, {7}), Values(40, {7}), Values(45, {9}), 45, {9, 0, 0}, 1, 0},
      {"both earned", Values(90, {30, 0, 0}, 1, 1), Values(40), Values(55, {0, 12, 0}, 1, 2), 105, {30, 12, 0}, 1, 3},
      {"the other's best is higher", Values(40, {0, 0, 80}), Values(40), Values(40, {0, 0, 60}), 40, {0, 0, 80}, 1, 0},
      {"we spent, the other earned", Values(60, {}, 5), Values(40), Values(10, {}, 3), 30, {}, 7, 0},
      {"both spent the same coins", Values(0, {}, 5), Values(100), Values(20, {}, 9), 0, {}, 13, 0},
      {"earning past the top", Values(kTop - 3), Values(10), Values(20), kTop, {}, 1, 0},
      {"ours at the top", Values(kTop), Values(kTop - 1), Values(kTop), kTop, {}, 1, 0},
      {"spending the whole top", Values(5), Values(kTop), Values(0), 0, {}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveData merged = MergeSave(c.disk, c.base, c.ours);
    EXPECT_EQ(merged.coins, c.coins);
    EXPECT_EQ(merged.bestScores, c.bests);
    EXPECT_EQ(merged.unlocked, c.unlocked);
    EXPECT_EQ(merged.scoredModes, c.scored);
  }
}

SaveData Daily(int64_t day, std::array<int64_t, 3> bests, std::array<int64_t, 2> gifts = {}) {
  SaveData d;
  d.dailyDay = day;
  d.dailyBest = bests;
  d.giftDays = gifts;
  return d;
}

// A day's bests merge by the higher one; a later day's replace an earlier day's, whichever game saved
// them; a gift given by either game is given for its day.
TEST(MergeSave, KeepsTheLaterDaysDailyBestsAndEitherGamesGifts) {
  struct Case {
    const char* name;
    SaveData disk, ours;
    int64_t day;
    std::array<int64_t, 3> bests;
    std::array<int64_t, 2> gifts;
  };
  // Gift days merge slot by slot by the higher number, apart from dailyDay: in "ours is later" the
  // bests of 20820 are dropped, yet its gift stays in the second slot, giving {20821, 20820}.
  const Case cases[] = {
      {"the same day", Daily(20820, {5, 0, 9}, {20820, 0}), Daily(20820, {7, 1, 2}, {0, 20819}), 20820, {7, 1, 9},
       {20820, 20819}},
      {"the file's day is later", Daily(20821, {1, 0, 0}), Daily(20820, {50, 50, 50}), 20821, {1, 0, 0}, {}},
      {"ours is later", Daily(20820, {50, 50, 50}, {20820, 20820}), Daily(20821, {0, 3, 0}, {20821, 0}), 20821,
       {0, 3, 0}, {20821, 20820}},
      {"no daily run in the file", Daily(0, {}), Daily(20820, {4, 0, 0}), 20820, {4, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveData merged = MergeSave(c.disk, SaveData{}, c.ours);
    EXPECT_EQ(merged.dailyDay, c.day);
    EXPECT_EQ(merged.dailyBest, c.bests);
    EXPECT_EQ(merged.giftDays, c.gifts);
  }
}

// Each setting differs between disk and ours, so a value taken from the wrong side shows.
TEST(MergeSave, ThePlayersChoicesAreThoseOfTheGameThatSaves) {
  SaveData disk = Values(40);
  disk.characterIndex = 2;
  disk.muted = true;
  disk.musicVolume = 10;
  disk.effectsVolume = 20;
  disk.vibrate = true;
  disk.reducedMotion = false;
  SaveData ours = Values(40, {}, 5);
  ours.characterIndex = 3;
  ours.muted = false;
  ours.musicVolume = 90;
  ours.effectsVolume = 0;
  ours.vibrate = false;
  ours.reducedMotion = true;
  SaveData merged = MergeSave(disk, Values(40), ours);
  EXPECT_EQ(merged.characterIndex, 3);
  EXPECT_FALSE(merged.muted);
  EXPECT_EQ(merged.musicVolume, 90);
  EXPECT_EQ(merged.effectsVolume, 0);
  EXPECT_FALSE(merged.vibrate);
  EXPECT_TRUE(merged.reducedMotion);
  // The other way round too: a game that turned reduced motion off keeps it off over one that has it on.
  std::swap(disk.reducedMotion, ours.reducedMotion);
  // With the first check, this rules out joining the two flags by "or", which would give true both
  // times.
  EXPECT_FALSE(MergeSave(disk, Values(40), ours).reducedMotion);
}

}  // namespace
}  // namespace Pellmora

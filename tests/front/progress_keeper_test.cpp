// The keeper of the player's progress: what it writes, when, and what a run adds.
#include "app/front/progress/progress_keeper.h"

#include <gtest/gtest.h>

#include "app/run/calendar.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/save_data.h"
#include "platform/services/services.h"
#include "tests/support/temp_folder.h"

namespace Pellmora {
namespace {

constexpr int64_t kDay = 86400;
// Half a day into day 20000, so the next midnight is 43200 s away and small slips in day
// arithmetic show.
constexpr int64_t kNoon = 20000 * kDay + kDay / 2;

class ProgressKeeperTest : public ::testing::Test {
 protected:
  // Reads the folder through a new store, so a test sees what was written and not what the keeper
  // holds in memory.
  SaveData Saved() const { return SaveStore(folder.path()).Load().data; }

  Services player;  // the player's coins and character, which the progress fills
  Testing::TempFolder folder{"keeper"};
  WallClock::Override clock{kNoon};
};

TEST_F(ProgressKeeperTest, EachChoiceIsWrittenAtOnceAndAScriptedRunWritesNothing) {
  for (const bool keeps : {true, false}) {
    SCOPED_TRACE(keeps);
    int before = 0, after = 0;
    ProgressKeeper keeper{player};
    keeper.Open({folder.path(), keeps, [&] { ++before; }, [&] { ++after; }});
    keeper.SetVolume(AudioChannel::Music, 140);
    EXPECT_EQ(keeper.Volume(AudioChannel::Music), 100) << "a volume is a percentage";
    keeper.SetMuted(true);
    keeper.SetReducedMotion(true);
    EXPECT_EQ(before, keeps ? 3 : 0);
    EXPECT_EQ(after, keeps ? 3 : 0);
    const SaveData saved = Saved();
    EXPECT_EQ(saved.muted, keeps);
    EXPECT_EQ(saved.reducedMotion, keeps);
    // The 140 asked for must reach the save as 100 too. With nothing written, the load gives the
    // default volume.
    EXPECT_EQ(saved.musicVolume, keeps ? 100 : SaveData{}.musicVolume);
    // Empties the folder for the next round; otherwise the round that must write nothing would
    // load the first round's muted save and fail.
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directories(folder.path());
  }
}

TEST_F(ProgressKeeperTest, TheSoundAskedForOnTheCommandLineIsPlayedButNotWritten) {
  {
    // This keeper is gone before the next one opens the same folder, so the 40 has to come back
    // from the save.
    ProgressKeeper keeper{player};
    keeper.Open({folder.path()});
    keeper.SetVolume(AudioChannel::Effects, 40);
  }
  ProgressKeeper keeper{player};
  keeper.Open({folder.path()});
  keeper.SoundAsAsked(true, 10, -1);
  EXPECT_TRUE(keeper.Muted());
  EXPECT_EQ(keeper.Volume(AudioChannel::Music), 10);
  EXPECT_EQ(keeper.Volume(AudioChannel::Effects), 40) << "-1: as saved";
  EXPECT_FALSE(Saved().muted);
}

TEST_F(ProgressKeeperTest, AGiftIsGivenOnceADay) {
  ProgressKeeper keeper{player};
  keeper.Open({folder.path()});
  player.wallet.SetTotal(0);
  keeper.TakeGift(1);
  keeper.TakeGift(1);
  EXPECT_EQ(player.wallet.Total(), kGiftCoins[1]);
  EXPECT_EQ(keeper.GiftWait(1), kDay / 2) << "until midnight";
  EXPECT_EQ(keeper.GiftWait(0), 0) << "each gift has its own day";
  EXPECT_EQ(Saved().coins, kGiftCoins[1]);
  // Exactly midnight, only half a day after the first gift: the wait ends with the calendar day,
  // not 24 hours after taking.
  clock.Set(kNoon + kDay / 2);
  keeper.TakeGift(1);
  EXPECT_EQ(player.wallet.Total(), 2 * kGiftCoins[1]);
}

// Only today's course counts toward the daily best; another date's is practice; a new day starts afresh.
TEST_F(ProgressKeeperTest, ADailyBestIsTodaysCoursesBestInItsMode) {
  ProgressKeeper keeper{player};
  keeper.Open({folder.path()});
  const int64_t today = WallClock::Today();
  // The lower 12 must not replace 30. The practice run's 99 and the dateless run's 77 are both
  // higher than 30, so counting either by mistake would show.
  keeper.RunEnded(today, 1, 30);
  keeper.RunEnded(today, 1, 12);
  keeper.RunEnded(today - 3, 1, 99);
  keeper.RunEnded(std::nullopt, 1, 77);
  EXPECT_EQ(keeper.DailyBest(today, 1), 30);
  EXPECT_EQ(keeper.DailyBest(today, 0), 0) << "each mode has its own";
  EXPECT_EQ(keeper.DailyBest(today - 3, 1), 0);
  EXPECT_EQ(keeper.DailyBest(std::nullopt, 1), 0);
  EXPECT_EQ(Saved().dailyBest[1], 30);
  clock.Set(kNoon + kDay);
  // A run in mode 0 on the new day must also leave mode 1 without its old 30.
  keeper.RunEnded(today + 1, 0, 5);
  EXPECT_EQ(keeper.DailyBest(today + 1, 1), 0) << "yesterday's bests are gone";
  EXPECT_EQ(keeper.DailyBest(today + 1, 0), 5);
}

TEST_F(ProgressKeeperTest, ARunsCoinsCountFromItsStart) {
  ProgressKeeper keeper{player};
  keeper.Open({folder.path()});
  // Coins held before the run, set to 50 so that they would show if counted: 57 - 50 gives 7, and
  // later 10 - 50 is held at 0.
  player.wallet.SetTotal(50);
  EXPECT_EQ(keeper.RunCoins(), 0) << "no run yet";
  keeper.RunBegan();
  player.wallet.AddCoins(7);
  EXPECT_EQ(keeper.RunCoins(), 7);
  player.wallet.SetTotal(10);
  EXPECT_EQ(keeper.RunCoins(), 0) << "spent in the shop since: never below nothing";
}

}  // namespace
}  // namespace Pellmora

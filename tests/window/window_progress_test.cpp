// The saved progress in the window: loaded, written, shared with another game, the gifts; scripted runs leave it.
#include "tests/window/window_test_support.h"

namespace Pellmora {
namespace {

// A second game open on the same data folder saves before this window's run ends and again after:
// neither loses the other's coins or bests.
TEST_F(WindowAppTest, TwoGamesOnOneDataFolderKeepEachOthersCoinsAndBests) {
  ASSERT_TRUE(SaveStore(dataDir).Save(SaveData{10, {0, 0, 2}, 1, false}));
  Open();
  SaveStore other(dataDir);
  SaveData theirs = other.Load().data;
  theirs.coins += 7;
  theirs.bestScores[1] = 40;
  ASSERT_TRUE(other.Save(theirs));

  Press("Mode3Btn");
  Frames(10);
  Player().score.AddPoints(5);
  Player().wallet.AddCoins(3);
  ReachGameOver();
  LoadResult saved = SaveStore(dataDir).Load();
  EXPECT_EQ(saved.data.coins, 20);
  EXPECT_EQ(saved.data.bestScores, (std::array<int64_t, 3>{0, 40, 5}));

  theirs.coins += 2;
  ASSERT_TRUE(other.Save(theirs));
  Press("HomeBtn");  // saves again, with the window's own view of 13 coins
  saved = SaveStore(dataDir).Load();
  EXPECT_EQ(saved.data.coins, 22);
  EXPECT_EQ(saved.data.bestScores, (std::array<int64_t, 3>{0, 40, 5}));
}

TEST_F(WindowAppTest, WithBotTheAutoplayerPlaysThePlayersRunAndNothingIsSaved) {
  Open({"--bot"});
  Press("Mode1Btn");
  const PlayerController* cube = app->Front().Session().GetRunner().engine().FindWithTag("Player")->GetComponent<PlayerController>();
  int dashingFrames = 0;
  for (int i = 0; i < 400 && State() == GameState::Playing; ++i) {
    app->Tick(Frame());
    dashingFrames += cube->IsDash ? 1 : 0;
  }
  EXPECT_GT(dashingFrames, 0) << "the bot tapped";
  EXPECT_EQ(app->Front().Session().DashTaps(), 0) << "nobody else did";
  app->Front().Session().GetRunner().Menu()->EndAction();
  Frames(40);
  app.reset();  // quitting saves, when progress is kept
  EXPECT_EQ(SaveStore(dataDir).Load().source, SaveSource::Defaults) << "the bot's run is not the player's";
}

TEST_F(WindowAppTest, ATimedRunAndTheDemoLeaveTheSavedProgressAlone) {
  SaveData d;
  d.coins = 12;
  d.bestScores = {3, 0, 0};
  ASSERT_TRUE(SaveStore(dataDir).Save(d));
  {
    Open({"--frames", "45", "--tap-every", "4"});
    Player().score.AddPoints(9);  // a scripted score above the player's best
    Player().wallet.AddCoins(5);
    EXPECT_EQ(app->Run(), 0);
    EXPECT_GE(app->Front().Session().GetRunner().FramesStepped(), 45);
    app.reset();
    LoadResult saved = SaveStore(dataDir).Load();
    EXPECT_EQ(saved.data.bestScores[0], 3);
    EXPECT_EQ(saved.data.coins, 12);
  }
  {
    Open();
    // The demo plays whole runs behind the start screen, deaths and game-over screens included.
    for (int i = 0; i < 4000 && app->Front().Session().Demo()->RunsStarted() < 2; ++i) app->Tick(Frame());
    ASSERT_GE(app->Front().Session().Demo()->RunsStarted(), 2);
    LoadResult saved = SaveStore(dataDir).Load();
    EXPECT_EQ(saved.data.bestScores[0], 3);
    EXPECT_EQ(saved.data.coins, 12);
  }
}

TEST_F(WindowAppTest, SavedProgressIsLoadedAndAPickIsWritten) {
  SaveData d;
  d.coins = 40;
  d.bestScores = {7, 0, 0};
  d.characterIndex = 2;
  d.muted = true;
  d.unlocked = 7;  // all three bought
  ASSERT_TRUE(SaveStore(dataDir).Save(d));
  Open();
  EXPECT_EQ(Player().wallet.Total(), 40);
  EXPECT_EQ(Player().score.Best(), 7);
  EXPECT_EQ(Player().characters.CurrentIndex(), 2);
  EXPECT_TRUE(app->Front().Muted());
  const GameObject* cube = app->Front().Session().ShownEngine().FindWithTag("Player");  // the demo's cube
  ASSERT_NE(cube, nullptr);
  const Look* look = app->Front().Painter().LookOf(*cube->GetComponent<SpriteRenderer>());
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->name, Player().characters.Characters()[1].look) << "the cube's look follows the pick";

  Press("CharNextBtn");
  EXPECT_EQ(Player().characters.CurrentIndex(), 3);
  EXPECT_EQ(SaveStore(dataDir).Load().data.characterIndex, 3);
  Key(SDLK_m);
  app->Tick(0);
  EXPECT_FALSE(app->Front().Muted());
  EXPECT_FALSE(SaveStore(dataDir).Load().data.muted);
}

TEST_F(WindowAppTest, AnOldSaveKeepsItsChosenCharacter) {
  fs::create_directories(dataDir);
  const std::string body = "pellmora-save 1\ncoins=3\nbest=4\ncharacter=3\nmuted=0\n";
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char ch : body) hash = (hash ^ ch) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  std::ofstream(dataDir / "progress.sav", std::ios::binary) << body << "checksum=" << hex << "\n";
  Open({"--scene", PricedScene(dataDir)});
  EXPECT_EQ(Player().characters.CurrentIndex(), 3);
  EXPECT_FALSE(app->Front().ButtonCentre("UnlockBtn")) << "the character chosen when all were free is the player's";
  Press("CharPrevBtn");
  EXPECT_EQ(Player().characters.CurrentIndex(), 3) << "the one between was never chosen: locked";
  Press("CharPrevBtn");
  EXPECT_EQ(Player().characters.CurrentIndex(), 1);
}

// The gifts show only before the first run since the program started, and each comes once a day per
// save, across program starts: its button says when the next comes, and the day's change brings it back.
// The clock is set, not waited for.
TEST_F(WindowAppTest, EachGiftComesOnceADayAcrossProgramStarts) {
  const int64_t day = *ParseDate("2027-01-02");
  WallClock::Override clock(day * kSecondsPerDay + 13 * 3600);  // 13:00 UTC
  auto label = [&](const char* name) {
    const Button* b = app->Front().Screens().FindButton(name);
    return b ? std::string(b->label) : std::string("(not shown)");
  };
  Open();
  EXPECT_EQ(label("ExtraCoinBtn1"), "+10 COINS");
  Press("ExtraCoinBtn1");
  EXPECT_EQ(Player().wallet.Total(), 10);
  EXPECT_EQ(label("ExtraCoinBtn1"), "+10 IN 11H 0M");
  EXPECT_EQ(label("ExtraCoinBtn2"), "+25 COINS");
  Press("ExtraCoinBtn1");
  EXPECT_EQ(Player().wallet.Total(), 10) << "once a day";

  // The program starts again later that day: the save holds the gift's day.
  app.reset();
  clock.Set(day * kSecondsPerDay + 23 * 3600 + 59 * 60 + 30);  // 23:59:30
  Open();
  EXPECT_EQ(Player().wallet.Total(), 10);
  EXPECT_EQ(label("ExtraCoinBtn1"), "+10 IN 1M");
  Press("ExtraCoinBtn1");
  EXPECT_EQ(Player().wallet.Total(), 10);
  Press("ExtraCoinBtn2");
  EXPECT_EQ(Player().wallet.Total(), 35);

  clock.Set((day + 1) * kSecondsPerDay + 10);  // past midnight, the window still open
  app->Tick(0);
  EXPECT_EQ(label("ExtraCoinBtn1"), "+10 COINS");
  Press("ExtraCoinBtn1");
  EXPECT_EQ(Player().wallet.Total(), 45);
  EXPECT_EQ(SaveStore(dataDir).Load().data.giftDays, (std::array<int64_t, 2>{day + 1, day}));

  PlayerRun().gameCount = 1;  // a run has ended since the program started
  app->Tick(0);
  EXPECT_FALSE(app->Front().ButtonCentre("ExtraCoinBtn2"));
}

}  // namespace
}  // namespace Pellmora

// The character shop on the start screen: locked characters, their price, buying one.
#include "tests/window/window_test_support.h"

namespace Pellmora {
namespace {

TEST_F(WindowAppTest, ALockedCharacterIsShownWithItsPriceAndUnlockedWithCoinsForGood) {
  const auto price = [this](int i) { return Player().characters.Characters()[static_cast<std::size_t>(i - 1)].price; };
  SaveData d;
  d.coins = 5;
  ASSERT_TRUE(SaveStore(dataDir).Save(d));
  const std::string scene = PricedScene(dataDir);
  Open({"--scene", scene});
  ASSERT_GT(price(2), 5) << "the scene's prices are worth saving for";
  Press("CharNextBtn");
  EXPECT_EQ(Player().characters.CurrentIndex(), 1) << "a locked character is shown, not picked";
  ASSERT_TRUE(app->Front().ButtonCentre("UnlockBtn"));
  Press("UnlockBtn");
  EXPECT_EQ(Player().wallet.Total(), 5) << "too few coins: nothing is spent";
  EXPECT_EQ(Player().characters.CurrentIndex(), 1);

  Player().wallet.AddCoins(static_cast<int>(price(2)));
  Press("UnlockBtn");
  EXPECT_EQ(Player().wallet.Total(), 5);
  EXPECT_EQ(Player().characters.CurrentIndex(), 2);
  EXPECT_FALSE(app->Front().ButtonCentre("UnlockBtn"));
  Press("Mode1Btn");
  const GameObject* cube = app->Front().Session().GetRunner().engine().FindWithTag("Player");
  EXPECT_EQ(app->Front().Painter().LookOf(*cube->GetComponent<SpriteRenderer>())->name,
            Player().characters.Characters()[1].look) << "the run is played with it";
  app.reset();

  // A new start of the program: the unlock and the spent coins are kept.
  Open({"--scene", scene});
  EXPECT_EQ(Player().wallet.Total(), 5);
  EXPECT_EQ(Player().characters.CurrentIndex(), 2);
  Press("CharPrevBtn");
  Press("CharNextBtn");
  EXPECT_EQ(Player().characters.CurrentIndex(), 2) << "still unlocked";
  Press("CharNextBtn");
  EXPECT_EQ(Player().characters.CurrentIndex(), 2) << "the third is still locked";
  EXPECT_TRUE(app->Front().ButtonCentre("UnlockBtn"));
}

// Buying a character is a moment: its jingle plays once and UNLOCKED shows over it for a moment, then
// goes; showing a character already owned plays and shows nothing.
TEST_F(WindowAppTest, BuyingACharacterPlaysItsJingleAndShowsItsMoment) {
  SaveData d;
  d.coins = 10000;
  ASSERT_TRUE(SaveStore(dataDir).Save(d));
  Open();
  Press("CharNextBtn");
  ASSERT_TRUE(app->Front().ButtonCentre("UnlockBtn"));
  EXPECT_EQ(app->DrawnWords().find("UNLOCKED"), std::string::npos);
  const int before = Player().sound.Plays(SoundId::Unlock);
  Press("UnlockBtn");
  EXPECT_EQ(Player().sound.Plays(SoundId::Unlock), before + 1) << "the jingle";
  EXPECT_NE(app->DrawnWords().find("UNLOCKED!"), std::string::npos) << app->DrawnWords();
  Frames(10);
  EXPECT_NE(app->DrawnWords().find("UNLOCKED!"), std::string::npos) << "long enough to be seen";
  Frames(static_cast<int>(UnlockFlourish::kSeconds * 30));
  EXPECT_EQ(app->DrawnWords().find("UNLOCKED"), std::string::npos) << "and brief";
  Press("CharPrevBtn");
  Press("CharNextBtn");
  EXPECT_EQ(Player().sound.Plays(SoundId::Unlock), before + 1);
  EXPECT_EQ(app->DrawnWords().find("UNLOCKED"), std::string::npos);
}

// A tap on a shelf cell shows that character in the picker: a locked one with its price to unlock, an
// unlocked one becoming the pick at once.
TEST_F(WindowAppTest, ATapOnAShelfCellShowsThatCharacter) {
  SaveData d;
  d.unlocked = 0b101;  // the first and the third
  ASSERT_TRUE(SaveStore(dataDir).Save(d));
  Open();
  Press("CharTile2");
  ASSERT_TRUE(app->Front().Screens().FindButton("UnlockBtn"));
  EXPECT_EQ(std::string(app->Front().Screens().FindButton("UnlockBtn")->label), "UNLOCK 25");
  Press("CharTile3");
  EXPECT_FALSE(app->Front().Screens().FindButton("UnlockBtn"));
  EXPECT_EQ(Player().characters.CurrentIndex(), 3);
  Press("CharTile8");
  ASSERT_TRUE(app->Front().Screens().FindButton("UnlockBtn"));
  EXPECT_EQ(std::string(app->Front().Screens().FindButton("UnlockBtn")->label), "UNLOCK 1600");
  EXPECT_EQ(Player().characters.CurrentIndex(), 3) << "a locked one is only shown";
}

}  // namespace
}  // namespace Pellmora

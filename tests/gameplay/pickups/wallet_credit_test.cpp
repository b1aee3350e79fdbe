// The game's own scene, played as the headless runner plays it: the blind bot's taps collect diamonds
// and power-ups, and every diamond credits the wallet with the cube's multiplier at that moment.
#include <gtest/gtest.h>

#include "app/run/runner.h"
#include "gameplay/player/player_controller.h"
#include "tests/app/game_scene_support.h"

namespace Pellmora::Testing {
namespace {

struct Credits {
  const Engine* world = nullptr;  // the run being counted
  int diamonds = 0;
  int doubled = 0;
  int wrong = 0;
  void OnCoinsAdded(int coins) {
    const GameManager* gm = GameManager::In(*world);
    const int multi = gm && gm->playerController ? gm->playerController->MultiCoin : 1;
    ++diamonds;
    if (coins != multi) ++wrong;
    if (coins == 2) ++doubled;
  }
};

TEST(WalletCreditTest, SeededRunsOfTheGameSceneCollectDiamondsAndPowerUpsAndPayTheMultiplier) {
  const SceneFile* scene = GameSceneFile();
  ASSERT_NE(scene, nullptr);
  Credits credits;
  int powerUps = 0;
  uint64_t seed = 1;
  // Seeds of 9000 frames with restarts, until a diamond has been paid double (a multiplier is one
  // power-up in five, and a diamond must come along while it runs).
  for (; seed <= 150 && credits.doubled == 0; ++seed) {
    Runner r(*scene);
    credits.world = &r.engine();
    CoinWallet& wallet = r.GetServices().wallet;  // each runner plays with a wallet of its own
    wallet.CoinsAdded.Subscribe<&Credits::OnCoinsAdded>(&credits);
    r.RestartOnGameOver(true);
    r.Build(seed);
    r.PressButton(ModeButton(0));
    TapSchedule taps({}, 15);
    for (int f = 1; f <= 9000; ++f) r.Step(taps.TapsIn(f));
    powerUps += r.GetServices().sound.Plays(SoundId::PowerUp);
    EXPECT_EQ(r.GetServices().wallet.AddedThisSession(), r.Summary().coins);
    wallet.CoinsAdded.Unsubscribe<&Credits::OnCoinsAdded>(&credits);
  }
  EXPECT_GT(credits.diamonds, 0);
  EXPECT_GT(powerUps, 0);
  EXPECT_EQ(credits.wrong, 0) << "a diamond pays what the multiplier says";
  EXPECT_GT(credits.doubled, 0) << "in " << seed - 1 << " seeds no diamond was collected under the multiplier";
}

}  // namespace
}  // namespace Pellmora::Testing

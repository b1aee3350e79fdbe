// The coin wallet: the saved total and the coins of this session.
#include "platform/services/coin_wallet.h"

#include <gtest/gtest.h>

#include <vector>

namespace Pellmora {
namespace {

class CoinWalletTest : public ::testing::Test {
 protected:
  CoinWallet wallet;
};

struct Counter {
  std::vector<int> heard;
  void OnCoins(int c) { heard.push_back(c); }
};

TEST_F(CoinWalletTest, AddedCoinsGrowTheSavedTotalAndTheSessionCount) {
  wallet.SetTotal(40);  // loaded from the save
  Counter counter;
  wallet.CoinsAdded.Subscribe<&Counter::OnCoins>(&counter);
  wallet.AddCoins(1);
  wallet.AddCoins(2);  // a diamond under the coin multiplier
  wallet.AddCoins(1);
  // The wallet outlives this local counter, so the counter must leave before it goes out of scope.
  wallet.CoinsAdded.Unsubscribe<&Counter::OnCoins>(&counter);

  // 40 loaded plus 1, 2 and 1 added; the session count holds only the added 4.
  EXPECT_EQ(wallet.Total(), 44);
  EXPECT_EQ(wallet.AddedThisSession(), 4);
  EXPECT_EQ(counter.heard, (std::vector<int>{1, 2, 1}));
}

TEST_F(CoinWalletTest, LoadingATotalDoesNotCountAsCoinsOfThisSession) {
  wallet.AddCoins(3);
  wallet.SetTotal(100);
  EXPECT_EQ(wallet.Total(), 100);
  EXPECT_EQ(wallet.AddedThisSession(), 3);
  wallet.ResetAll();
  EXPECT_EQ(wallet.Total(), 0);
  EXPECT_EQ(wallet.AddedThisSession(), 0);
}

TEST_F(CoinWalletTest, TotalHoldsMoreThanAThirtyTwoBitCount) {
  // The 1 is widened before the shift, which would overflow a 32-bit int.
  wallet.SetTotal(int64_t{1} << 40);
  wallet.AddCoins(5);
  EXPECT_EQ(wallet.Total(), (int64_t{1} << 40) + 5);
}

}  // namespace
}  // namespace Pellmora

// The state hash: one seed and one input sequence give one sequence of hashes; what play can tell apart,
// the hash tells apart.
#include <gtest/gtest.h>

#include <vector>

#include "app/run/runner.h"
#include "app/tools/state_hash.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/player/player_controller.h"
#include "platform/services/coin_wallet.h"
#include "tests/app/game_scene_support.h"

namespace Pellmora::Testing {
namespace {

// Builds a fresh Runner on each call, so two calls share no game state and equal results must come
// from the seed and the taps alone. Gives ten hashes, after frames 60, 120 and so on to 600.
std::vector<uint64_t> Hashes(const SceneFile& scene, uint64_t seed, int tapEvery) {
  Runner runner(scene);
  runner.Build(seed);
  runner.PressButton(ModeButton(0));
  std::vector<uint64_t> hashes;
  for (int f = 1; f <= 600; ++f) {
    // tapEvery must not be zero, as it is a divisor. With 17 the first tap falls on frame 17, with
    // 19 on frame 19, so the two runs part well before the first hash.
    runner.Step(f % tapEvery == 0);
    if (f % 60 == 0) hashes.push_back(StateHash(runner.engine()));
  }
  return hashes;
}

TEST(StateHash, OneSeedAndOneInputSequenceGiveOneSequenceOfHashes) {
  const SceneFile* scene = GameSceneFile();
  ASSERT_TRUE(scene);
  std::vector<uint64_t> a = Hashes(*scene, 3, 17);
  EXPECT_EQ(a, Hashes(*scene, 3, 17));
  EXPECT_NE(a, Hashes(*scene, 4, 17));  // another course
  EXPECT_NE(a, Hashes(*scene, 3, 19));  // other taps
}

TEST(StateHash, SeesWhatPlayCanTellApart) {
  const SceneFile* scene = GameSceneFile();
  ASSERT_TRUE(scene);
  Runner runner(*scene);
  runner.Build(1);
  runner.PressButton(ModeButton(0));
  for (int f = 0; f < 90; ++f) runner.Step();
  Engine& e = runner.engine();
  const uint64_t base = StateHash(e);
  Transform& cube = GameManager::In(runner.engine())->playerController->transform();
  const Vector3 at = cube.position();

  cube.SetPosition({at.x + 0.001f, at.y, at.z});
  EXPECT_NE(StateHash(e), base) << "a moved object";
  // Putting the exact position back must bring the old hash back, and it leaves the coin as the
  // only difference in the next check.
  cube.SetPosition(at);
  EXPECT_EQ(StateHash(e), base);

  runner.GetServices().wallet.AddCoins(1);
  EXPECT_NE(StateHash(e), base) << "a coin";
  EXPECT_EQ(StateHash(e, 1), base) << "counted from the coins the run began with";

  // The coin is still in the wallet, so the check below keeps passing 1; otherwise the coin alone
  // would make the hashes differ.
  e.random.NextU32();
  EXPECT_NE(StateHash(e, 1), base) << "the generator moved on";
}

TEST(StateHash, MinusZeroIsZero) {
  const SceneFile* scene = GameSceneFile();
  ASSERT_TRUE(scene);
  Runner runner(*scene);
  runner.Build(1);
  Transform& cube = GameManager::In(runner.engine())->playerController->transform();
  cube.SetPosition({0.0f, 1, 0});
  uint64_t plus = StateHash(runner.engine());
  // The two zeros compare equal but differ in their sign bit, so hashing the raw bits would tell
  // them apart. No step runs in between.
  cube.SetPosition({-0.0f, 1, 0});
  EXPECT_EQ(StateHash(runner.engine()), plus);
}

}  // namespace
}  // namespace Pellmora::Testing

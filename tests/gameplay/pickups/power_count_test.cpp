// PowerCount, across whole seeded runs of the endless course: every power-up gives its 1 back exactly
// once, by going out of range unpicked or at the end of its effect, so in every frame the count equals
// the power-ups out of the pool (lying on the course or running).
#include <gtest/gtest.h>

#include <map>

#include "tests/gameplay/pickups/pickup_scene.h"

namespace Pellmora::Testing {
namespace {

struct Tally {
  int pickups = 0;
  int ends = 0;
  int leftBehind = 0;  // went back to the pool without having been picked up
  std::map<const GameObject*, bool> running;
  void OnPickedUp(const PowerUpController& p) {
    ++pickups;
    running[&p.gameObject()] = true;
  }
  void OnEnded(const PowerUpController&) { ++ends; }
};

TEST(PowerCountTest, EqualsThePowerUpsOutOfThePoolInEveryFrameOfSeededRuns) {
  Tally total;
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    PickupScene s(seed);
    s.duration = 2;
    // Power-ups in most columns, so a run sees plenty of pickups, ends and misses.
    s.extra = [&s](Engine&) {
      s.gm->coinFrequency = 0.2f;
      s.gm->powerUpFrequency = 0.7f;
    };
    s.Start();
    s.Play(0);
    Tally tally;
    RunState& run = RunState::Of(s.engine);
    const Connection pickedUp = run.PowerUpPickedUp.Connect<&Tally::OnPickedUp>(&tally);
    const Connection ended = run.PowerUpEnded.Connect<&Tally::OnEnded>(&tally);
    std::map<GameObject*, bool> wasOut;
    for (int frame = 0; frame < 2400; ++frame) {
      if (frame % 13 == 0) s.engine.input.Tap();
      const int loads = s.engine.SceneLoads();
      s.Step();
      if (s.engine.SceneLoads() != loads) {
        wasOut.clear();  // a new scene: new pool, new game controller
        tally.running.clear();
        continue;
      }
      ASSERT_EQ(s.gm->PowerCount, s.PowerUpsOut()) << "seed " << seed << ", frame " << frame;
      ASSERT_LE(s.gm->PowerCount, s.gm->powerMax);
      s.pool->ForEachOwned([&](const std::string&, GameObject* o) {
        if (o->tag != "PowerUp") return;
        const bool out = !o->inPoolStock;
        if (wasOut[o] && !out) {
          if (!o->GetComponent<PowerUpController>()->itemList.empty())
            ADD_FAILURE() << "a power-up went back still holding effect objects";
          if (!tally.running[o]) ++tally.leftBehind;
          tally.running[o] = false;
        }
        wasOut[o] = out;
      });
      if (s.gm->GetGameState() == GameState::GameOver && !run.isRestart) s.gm->RestartGame(0.2f);
    }
    total.pickups += tally.pickups;
    total.ends += tally.ends;
    total.leftBehind += tally.leftBehind;
  }
  // The runs went through every path that gives a count back.
  EXPECT_GT(total.pickups, 3);
  EXPECT_GT(total.ends, 3);
  EXPECT_GT(total.leftBehind, 3);
}

}  // namespace
}  // namespace Pellmora::Testing

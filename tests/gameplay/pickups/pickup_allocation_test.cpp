// Power-ups start and end, diamonds are pulled and collected, all without a heap allocation once the
// pool, the lists and the routine frames have reached their working sizes.
#include <gtest/gtest.h>

#include "tests/gameplay/pickups/pickup_scene.h"
#include "tests/platform/engine/heap_counter.h"
#include "platform/services/services.h"

namespace Pellmora::Testing {
namespace {

// One round: all five kinds picked up one by one, a diamond pulled in by the magnet and collected, the
// timed kinds running out, the super dash's steps used up.
void Round(PickupScene& s) {
  RunState::Of(s.engine).gameMode = GameMode::Course;
  GameObject* powers[5];
  float x = 2;
  for (int i = 0; i < 5; ++i) powers[i] = s.PutOut(kPowerTypes[static_cast<std::size_t>(i)], {x += 0.8f, 2, 0});
  RunState::Of(s.engine).gameMode = GameMode::Sheets;  // the super dash waits for targets
  for (GameObject* p : powers) {
    p->transform.SetPosition(s.CubeAt());
    s.Step();
  }
  s.PutOut("Diamond", s.CubeAt() + Vector3{2, 0.5f, 0});
  s.Step(75);  // the timed kinds last 1 s of game time, 2 s under the slow motion; the diamond has come in
  s.Cube().StepDash = 0;
  s.Cube().IsSuper = false;
  s.Step(2);
}

TEST(PickupAllocationTest, PickupsAndTheirEndsAllocateNothing) {
  PickupScene s;
  s.Start();
  s.Step();
  Round(s);  // warm-up
  const int coins = static_cast<int>(Services::Of(s.engine).wallet.Total());
  const int sounds = Services::Of(s.engine).sound.Plays(SoundId::PowerUp);
  const std::uint64_t before = HeapAllocations();
  Round(s);
  Round(s);
  EXPECT_EQ(HeapAllocations() - before, 0u);
  // The rounds really did what they claim.
  EXPECT_EQ(Services::Of(s.engine).sound.Plays(SoundId::PowerUp) - sounds, 10);
  EXPECT_EQ(Services::Of(s.engine).wallet.Total() - coins, 4) << "each pulled diamond worth two";
  EXPECT_EQ(s.gm->PowerCount, 0);
  EXPECT_EQ(s.EffectsOut(), 0);
}

}  // namespace
}  // namespace Pellmora::Testing

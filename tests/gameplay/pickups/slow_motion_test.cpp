// Slow motion scales game time, so every game-time duration lasts twice as long in real time at 0.5:
// power-ups, timed lifetimes, the restart delay, and the slow motion itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/gameplay/pickups/pickup_scene.h"

namespace Pellmora::Testing {
namespace {

struct Timed {
  std::string what;
  // Starts the timed thing and returns true once it is over; called again each frame.
  std::function<std::function<bool()>(PickupScene&)> start;
};

std::string TimedName(const ::testing::TestParamInfo<Timed>& info) { return info.param.what; }

// Frames of 1/32 s (exact in binary, so sums of them land on the durations exactly) until it is over.
int RealFrames(const Timed& timed, bool slowed) {
  PickupScene s;
  s.dt = 1.0f / 32.0f;
  s.Start();
  s.Step();
  if (slowed) {
    GameObject* slow = s.PutOut("SlowPower", s.CubeAt());
    slow->GetComponent<PowerUpController>()->Duration = 100;
    s.Step();
    EXPECT_EQ(s.engine.TimeScale(), 0.5f);
  }
  std::function<bool()> over = timed.start(s);
  for (int frames = 1; frames <= 1000; ++frames) {
    s.Step();
    if (over()) return frames;
  }
  return -1;
}

class SlowMotionTest : public ::testing::TestWithParam<Timed> {};

TEST_P(SlowMotionTest, TakesTwiceAsManyRealFramesWhileTheGameRunsAtHalfSpeed) {
  const int normal = RealFrames(GetParam(), false);
  ASSERT_GT(normal, 0);
  EXPECT_EQ(RealFrames(GetParam(), true), 2 * normal);
}

const Timed kTimed[] = {
    {"GlassesForOneSecond",
     [](PickupScene& s) {
       GameObject* glasses = s.PutOut("GlassesPower", s.CubeAt());
       glasses->GetComponent<PowerUpController>()->Duration = 1;
       s.Step();  // picked up
       return std::function<bool()>([glasses] { return glasses->inPoolStock; });
     }},
    {"SheetBurstLifetime",
     [](PickupScene& s) {
       GameObject* burst = s.TakeAt("SheetEfx", {3, 3, 0});
       return std::function<bool()>([burst] { return burst->inPoolStock; });
     }},
    {"RestartDelay",
     [](PickupScene& s) {
       const int loads = s.engine.SceneLoads();
       s.gm->RestartGame(0.25f);
       return std::function<bool()>([&s, loads] { return s.engine.SceneLoads() > loads; });
     }},
};

INSTANTIATE_TEST_SUITE_P(GameTime, SlowMotionTest, ::testing::ValuesIn(kTimed), TimedName);

TEST(SlowPowerTest, TheSlowMotionItselfLastsTwiceItsDurationInRealTime) {
  PickupScene s;
  s.dt = 1.0f / 32.0f;
  s.Start();
  s.Step();
  GameObject* slow = s.PutOut("SlowPower", s.CubeAt());
  slow->GetComponent<PowerUpController>()->Duration = 1;
  s.Step();
  int frames = 0;
  while (!slow->inPoolStock && frames < 200) {
    EXPECT_EQ(s.engine.TimeScale(), 0.5f);
    s.Step();
    ++frames;
  }
  // 2 s of real time, less half of the pickup frame: that frame ran at full speed and its 1/32 s counts.
  EXPECT_EQ(frames, 63);
  EXPECT_EQ(s.engine.TimeScale(), 1.0f);
  EXPECT_EQ(s.gm->PowerCount, 0);
}

TEST(SlowPowerTest, ARestartedRunStartsAtNormalSpeed) {
  PickupScene s;
  s.Start();
  s.Play(0);
  GameObject* slow = s.PutOut("SlowPower", s.CubeAt());
  slow->GetComponent<PowerUpController>()->Duration = 100;
  s.Step();
  ASSERT_EQ(s.engine.TimeScale(), 0.5f);
  const int loads = s.engine.SceneLoads();
  s.gm->RestartGame(0.2f);
  while (s.engine.SceneLoads() == loads) s.Step();
  // The new game controller, created by the reload, set it back; nothing of the old run is left to.
  EXPECT_EQ(s.engine.TimeScale(), 1.0f);
  s.Step(5);
  EXPECT_EQ(s.engine.TimeScale(), 1.0f);
}

}  // namespace
}  // namespace Pellmora::Testing

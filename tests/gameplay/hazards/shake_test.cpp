#include <gtest/gtest.h>

#include "gameplay/hazards/shake.h"
#include "tests/platform/engine/engine_test_support.h"

namespace Pellmora::Testing {
namespace {

// An owner of the shake, as stones, bars, sheets and the boss are: it keeps originalPos.
class Shaker : public Behaviour {
 public:
  Vector3 originalPos;
  int shaking = 0;
  RoutineHandle Start(float duration, float amplitude) {
    return StartRoutine(ShakeRoutine(transform(), originalPos, shaking, duration, amplitude));
  }
};

class ShakeTest : public EngineTest {
 protected:
  void SetUp() override {
    object = engine.CreateObject("Rock");
    object->transform.SetPosition(home);
    shaker = object->AddComponent<Shaker>();
  }
  float Offset() const { return (object->transform.position() - home).Magnitude(); }
  // Frames (counting the starting call) in which the object stood off its place.
  int ShakenSteps(float duration, float amplitude) {
    shaker->Start(duration, amplitude);
    int steps = 0;
    for (int i = 0; i < 100 && object->transform.position() != home; ++i) {
      ++steps;
      EXPECT_LE(Offset(), amplitude * 1.0001f);
      Frames(1);
    }
    return steps;
  }

  Vector3 home{3, 2, 0};
  GameObject* object = nullptr;
  Shaker* shaker = nullptr;
};

TEST_F(ShakeTest, JittersWithinTheAmplitudeForItsDurationAndEndsWhereItBegan) {
  struct Case {
    float duration, amplitude, timeScale;
    int steps;
  };
  // At 30 frames a second: 0.15 s is 4.5 frames, so 5 jittered steps; 0.12 s is 3.6, so 4.
  const Case cases[] = {{0.15f, 0.1f, 1.0f, 5}, {0.12f, 0.15f, 1.0f, 4}, {0.075f, 0.075f, 1.0f, 3},
                        {0.12f, 0.15f, 0.5f, 8}};  // slow motion: twice as many frames
  for (const Case& c : cases) {
    engine.SetTimeScale(c.timeScale);
    Frames(1);
    EXPECT_EQ(ShakenSteps(c.duration, c.amplitude), c.steps) << c.duration << " at scale " << c.timeScale;
    EXPECT_EQ(object->transform.position(), home);
    EXPECT_EQ(shaker->originalPos, home);
  }
}

// A shake begun while another runs keeps the first one's rest: however the two overlap, the object ends
// where it stood before the first.
TEST_F(ShakeTest, OverlappingShakesEndWhereTheFirstBegan) {
  struct Case {
    float first, second;
    int gap;  // frames between the two starts
  };
  const Case cases[] = {{0.15f, 0.15f, 1}, {0.3f, 0.1f, 2}, {0.1f, 0.3f, 2}, {0.2f, 0.0f, 1}, {0.2f, 0.2f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.second << " after " << c.gap);
    object->transform.SetPosition(home);
    shaker->Start(c.first, 0.1f);
    Frames(c.gap);
    ASSERT_NE(object->transform.position(), home) << "the first shake still jitters";
    shaker->Start(c.second, 0.1f);
    for (int i = 0; i < 30; ++i) {
      EXPECT_LE(Offset(), 0.1f * 1.0001f) << "frame " << i;
      Frames(1);
    }
    EXPECT_EQ(object->transform.position(), home);
    EXPECT_EQ(shaker->originalPos, home);
  }
}

TEST_F(ShakeTest, JittersInAllThreeAxes) {
  shaker->Start(10, 0.1f);
  bool zMoved = false;
  for (int i = 0; i < 10; ++i, Frames(1)) zMoved |= object->transform.position().z != 0;
  EXPECT_TRUE(zMoved);
}

TEST_F(ShakeTest, ANonPositiveDurationEndsAtOnceWithoutMoving) {
  for (float duration : {0.0f, -1.0f}) {
    RoutineHandle h = shaker->Start(duration, 0.1f);
    EXPECT_FALSE(shaker->IsRoutineRunning(h));
    EXPECT_EQ(object->transform.position(), home);
  }
}

TEST_F(ShakeTest, ADeactivatedObjectStopsWhereItIs) {
  RoutineHandle h = shaker->Start(1.0f, 0.1f);
  Frames(2);
  Vector3 jittered = object->transform.position();
  ASSERT_NE(jittered, home);
  object->SetActive(false);
  EXPECT_FALSE(shaker->IsRoutineRunning(h));
  object->SetActive(true);
  Frames(3);
  EXPECT_EQ(object->transform.position(), jittered);
}

TEST_F(ShakeTest, AnotherMotionDuringTheShakeDoesNotBuildUp) {
  auto* mover = object->AddComponent<Scripted>();
  mover->onUpdate = [this] { object->transform.Translate({0.5f, 0, 0}, Space::World); };
  Frames(1);  // so the starting call counts down a frame's time
  object->transform.SetPosition(home);
  shaker->Start(0.15f, 0.1f);
  for (int i = 0; i < 4; ++i) {
    Frames(1);
    EXPECT_LE(Offset(), 0.1f * 1.0001f) << "frame " << i;
  }
  Frames(1);  // the last step puts it back, after this frame's motion
  EXPECT_EQ(object->transform.position(), home);
}

}  // namespace
}  // namespace Pellmora::Testing

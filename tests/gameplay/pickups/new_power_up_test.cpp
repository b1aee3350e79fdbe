// A timed power-up added the way a sixth one would be: its own three steps, a pool type tagged "PowerUp"
// and an effect object in the stock. Nothing else in the game names it, yet the course hands it out and
// the base runs its whole round: refused while the ability is on, granted at the pickup with its effect
// shown, revoked after Duration, and everything back in the pool with its place among the power-ups.
#include <gtest/gtest.h>

#include "tests/gameplay/pickups/pickup_scene.h"
#include "platform/services/services.h"

namespace Pellmora::Testing {
namespace {

class BlinkPower : public PowerUpController {
 public:
  static inline bool on = false;  // the cube's ability, shared by every blink power-up
  static inline int grants = 0, revokes = 0;

  BlinkPower() : PowerUpController("BlinkEfx") {}

 private:
  bool AlreadyActive() const override { return on; }
  void Grant() override {
    on = true;
    ++grants;
  }
  void Revoke() override {
    on = false;
    ++revokes;
  }
};

struct BlinkScene : PickupScene {
  BlinkScene() {
    stock.push_back({"BlinkPower", 2});
    stock.push_back({"BlinkEfx", 1});
    dress = [this](GameObject& o) {
      if (o.name == "BlinkPower") {
        o.tag = "PowerUp";
        o.AddComponent<CircleCollider>()->radius = 0.3f;
        o.AddComponent<BlinkPower>()->Duration = 1.0f;
      } else if (o.name == "BlinkEfx") {
        o.AddComponent<ExfController>();
      } else {
        Dress(o);
      }
    };
    BlinkPower::on = false;
    BlinkPower::grants = BlinkPower::revokes = 0;
  }
};

TEST(NewPowerUp, IsHandedOutByTheCourseFromItsStockLineAlone) {
  BlinkScene s;
  s.Start();
  s.Step();
  ASSERT_FALSE(s.gm->powerUpTypes.empty());
  EXPECT_EQ(s.gm->powerUpTypes.back(), "BlinkPower") << "the pool's power-ups in stock order";
  s.gm->coinFrequency = 0;
  s.gm->powerUpFrequency = 1;
  int blinks = 0;
  for (int i = 0; i < 300 && blinks == 0; ++i) {
    s.gm->PowerCount = 0;
    s.gm->CreateDiamondPowerUp(20, 1, 2);
    blinks = s.OutOfStock("BlinkPower");
  }
  EXPECT_GT(blinks, 0) << "one draw in six hands it out";
}

TEST(NewPowerUp, RunsItsRoundThroughTheBase) {
  BlinkScene s;
  s.Start();
  s.Step();
  GameObject* first = s.PickUp("BlinkPower");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(BlinkPower::on);
  EXPECT_EQ(BlinkPower::grants, 1);
  EXPECT_EQ(s.OutOfStock("BlinkEfx"), 1) << "its effect shows at the cube";
  EXPECT_EQ(Services::Of(s.engine).sound.Plays(SoundId::PowerUp), 1);

  GameObject* second = s.PickUp("BlinkPower");
  EXPECT_EQ(BlinkPower::grants, 1) << "refused while the ability is on";
  EXPECT_EQ(s.gm->PowerCount, 2) << "the refused one still lies on the course";

  int frames = 0;
  while (!first->inPoolStock && frames < 120) {
    s.Step();
    ++frames;
  }
  // One second of game time at 30 frames a second, counted from the pickup frame.
  EXPECT_GE(frames, 28);
  EXPECT_LE(frames, 31);
  EXPECT_FALSE(BlinkPower::on);
  EXPECT_EQ(BlinkPower::revokes, 1);
  EXPECT_EQ(s.OutOfStock("BlinkEfx"), 0);
  EXPECT_EQ(s.gm->PowerCount, 1) << "its place among the power-ups given back";
  EXPECT_FALSE(second->inPoolStock);
}

}  // namespace
}  // namespace Pellmora::Testing

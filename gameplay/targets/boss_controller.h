#pragma once
// The boss of mode 2 ("Boss"). Each activation draws a level (look and heal points) afresh. It drops in
// from y = 7.5, then bounces between the ground and 4.5 with squash and stretch, and once landed creeps
// left toward the cube. A hit that leaves heal points tints it redder, pushes it back right, shakes it and
// rolls a drop; the killing hit plays the hit sound, and 0.1 s later it scatters diamonds and leaves.
#include <tuple>
#include <vector>

#include "gameplay/targets/boss_level.h"
#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/math.h"

namespace Pellmora {

class PlayerController;
class SpriteRenderer;

class BossController : public Behaviour {
 public:
  int healPoint = 0;
  std::vector<BossLevel> bossLevel;  // scene data, at least one level
  float speedHor = 5.0f;             // the creep is speedHor / 10 units per second
  float speedVer = 4.5f;             // the bounce's base speed
  float distanceBack = 0.5f;         // how far right a hit pushes the boss
  PlayerController* playerController = nullptr;
  SpriteRenderer* spriteRenderUnit = nullptr;
  Vector3 originalPos;  // where the object rests while it shakes
  int shaking = 0;        // its shakes under way
  float force = 0;      // the bounce's speed factor; carried over between lives
  int index = 0;        // +1 rising, -1 falling; carried over between lives
  float posX = 0;       // where the current push-back heads
  float step = 0;       // tint step: 0.8 / the level's heal points
  float shakeDuration = 0.075f;
  bool isBack = false;  // a push-back is under way
  bool isMove = false;  // landed: the creep and the push-back run
  bool isDie = false;   // from the killing hit on; contacts are ignored
  bool isJump = false;  // the shape phase: rising (true) or falling
  float leftLimit = 0;  // the creep stops here: the left edge + 0.25
  static constexpr float scaleYLimit = 1.3f;
  static constexpr float scaleXLimit = 1.0f;
  static constexpr float elasticity = 0.65f;
  static constexpr float forceLimit = 0.6f;
  int point = 0;  // the level drawn, an index into bossLevel

  static constexpr float shakeAmplitude = 0.075f;

  static constexpr auto Fields() {
    return std::tuple{Field("bossLevel", &BossController::bossLevel), Field("speedHor", &BossController::speedHor, NotNegative(100)),
                      Field("speedVer", &BossController::speedVer, Positive(100)),
                      Field("distanceBack", &BossController::distanceBack, NotNegative(100)),
                      Field("shakeDuration", &BossController::shakeDuration, NotNegative(10))};
  }

  // Per-frame movement steps.
  void BounceFall();
  void MoveHor();
  void MoveBack();

  // Each returns a new routine for this boss without starting it.
  Routine FallDown();
  Routine JumpAnimation();
  Routine FallAnimation();
  Routine Shake();
  Routine DropCollect();
  Routine Die();

 private:
  void OnCreate() override;
  void OnActivate() override;
  void OnUpdate() override;
  void OnContactBegin(Collider& other) override;
};

}  // namespace Pellmora

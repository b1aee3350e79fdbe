#pragma once
// The player cube: motion and bounce (player_motion.cpp), the dash (player_dash.cpp), contacts, death and
// character look (player_contacts.cpp).
#include <tuple>
#include <vector>

#include "gameplay/flow/game_state.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/field.h"
#include "platform/engine/math.h"

namespace Pellmora {

struct Bounce;
class TrailRenderer;
class Animator;
class Transform;
class Collider;

class PlayerController : public Behaviour {
 public:
  TrailRenderer* trail = nullptr;
  int dir = -1;
  float force = 0;
  Vector3 targetPoint;
  bool IsDie() const { return isDie; }
  bool isPlay = false;
  float LimitLeft = 0;
  bool IsDash = false;
  bool IsSuper = false;
  bool IsGlasses = false;
  bool IsMagnet = false;
  int StepDash = 0;
  int MultiCoin = 0;
  static constexpr float posYBounce = 0.1f;
  static constexpr float posYFall = 4.5f;
  float forceLimit = 0.6f;
  static constexpr float scaleYLimit = 1.2f;
  static constexpr float scaleXLimit = 1.0f;
  static constexpr float elasticity = 0.65f;
  // The cube's motion that the bot foresees (app/tools/bot.cpp) with these same numbers: in modes 1 and 2
  // a cube that does not dash eases back toward x = kEaseBackX by kEaseBackRate of the way a second; a
  // dashing cube widens and flattens by kDashSquashRate a second while narrower than kDashWidth; the
  // bounce leaves the ground at the speed factor kLaunch.
  static constexpr float kEaseBackX = -2.0f;
  static constexpr float kEaseBackRate = 1.4f;
  static constexpr float kDashSquashRate = 15.0f;
  static constexpr float kDashWidth = 1.2f;
  static constexpr float kLaunch = 3.5f;
  // One frame of the ease back, for x alone.
  static float EasedBackX(float x, float dt) { return Lerp(x, kEaseBackX, dt * kEaseBackRate); }
  float timeTap = 0;
  bool isJump = false;
  std::vector<Transform*> TargetList;
  std::vector<float> MileStoneList;
  Animator* animator = nullptr;
  float speedVer = 0;
  float speedHor = 0;
  float speedDash = 0;
  float timeCooldown = 0.15f;
  RoutineHandle dashCoroutine;

  static constexpr auto Fields() {
    return std::tuple{Field("speedVer", &PlayerController::speedVer, Positive(100)), Field("speedHor", &PlayerController::speedHor, NotNegative(100)),
                      Field("speedDash", &PlayerController::speedDash, Positive(100)),
                      Field("timeCooldown", &PlayerController::timeCooldown, NotNegative(60))};
  }

  // Motion and bounce.
  void OnGameStateChanged(GameState newState, GameState oldState);
  Routine PlayGame();
  void MoveHor(float _speedHor);
  void BounceFall();
  Routine JumpAnimation();
  Routine FallAnimation(float seconds);

  // Dash.
  void TapTest();
  void Dash(float _speedDash);
  void NormalDash(float _speedDash);
  void SuperDash(float _speedDash);
  Routine DashAnimation();
  bool AlreadyTouches(const Transform& target) const;  // the cube's collider overlaps the target's now

  // Bounce is only declared in this header, so a caller must include gameplay/motion/bounce.h.
  Bounce Shape() const;  // the bounce from the tuning above; a look-ahead may follow it too

  // Contacts, death and look.
  void Die();
  Routine DieAni(float seconds);
  void ChangeCharAction();

 private:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnContactBegin(Collider& other) override;

  bool isDie = false;
  Connection gameStateChanged;
};

}  // namespace Pellmora

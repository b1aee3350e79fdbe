/*
 * Keeps the camera at its starting offset from the cube, smoothly and along x, while the course is
 * played. As long as the cube lives, each frame stores the camera's place and refills the shake
 * time; once it dies, Shake uses both up and puts the camera back.
 */
#include "gameplay/scenery/camera_controller.h"

#include "gameplay/flow/game_manager.h"
#include "gameplay/flow/game_tags.h"
#include "gameplay/player/player_controller.h"
#include "platform/engine/engine.h"

namespace Pellmora {

void CameraController::OnFirstFrame() {
  if (GameObject* p = World().FindWithTag(Tags::Player)) playerController = p->GetComponent<PlayerController>();
  if (playerController) originalDistance = transform().position() - playerController->transform().position();
}

void CameraController::OnUpdate() {
  if (!playerController) return;
  const bool playing = GameManager::InScene(World()).GetGameState() == GameState::Playing;
  if (playing && RunState::Of(World()).gameMode == GameMode::Course) {
    Vector3 desired = playerController->transform().position() + originalDistance;
    Vector3 current = transform().position();
    Vector3 target{desired.x, current.y, desired.z};  // never follows the cube's height
    transform().SetPosition(SmoothDamp(current, target, velocity, smoothTime, -1.0f, DeltaTime()));
  }
  if (playerController->IsDie()) {
    Shake();
  } else {
    originalPos = transform().position();
    currentShakeDuration = shakeDuration;
  }
}

void CameraController::Shake() {
  float dt = DeltaTime();
  currentShakeDuration -= dt;
  if (currentShakeDuration > 0) {
    timeShake += dt;
    // At 60 frames a second dt is about 0.017, already over the delay, so the camera jumps every
    // frame; at higher rates some frames are skipped.
    if (timeShake > timShakeDelay) {
      // Offsets from the stored place, not the current one, so the jumps don't add up to a drift.
      transform().SetPosition(originalPos + shakeAmount * Rng().InsideUnitSphere());
      timeShake = 0;
    }
  } else {
    transform().SetPosition(originalPos);
  }
}

void CameraController::FixPosition() {
  // Snaps at once on all axes, height included, unlike the follow in OnUpdate.
  if (playerController) transform().SetPosition(playerController->transform().position() + originalDistance);
}

}  // namespace Pellmora

/*
 * Moves the strip by a share of the camera's step since the last frame, then checks whether the
 * cube has reached the front piece. If so, the rear piece jumps ahead and head and tail trade
 * places.
 */
#include "gameplay/scenery/scrolling_bg_controller.h"

#include <utility>

#include "gameplay/hazards/course_piece.h"
#include "platform/engine/camera.h"

namespace Pellmora {

namespace {
float CameraX(const Engine& world) {
  Camera* camera = world.MainCamera();
  return camera ? camera->transform().position().x : 0.0f;
}
}  // namespace

void ScrollingBGController::OnFirstFrame() {
  playerController = FindPlayerController(World());
  head = 1;
  tail = 0;
  // Starting from the camera's present x keeps the first update from moving the strip by the whole
  // distance from 0.
  lastCameraX = CameraX(World());
  groundTrans.clear();
  for (GameObject* child : gameObject().children()) groundTrans.push_back(&child->transform);
}

void ScrollingBGController::OnUpdate() {
  const float cameraX = CameraX(World());
  transform().Translate({(cameraX - lastCameraX) * paralaxSpeed, 0, 0}, Space::World);
  lastCameraX = cameraX;
  // A strip of fewer than two pieces has nothing to cycle.
  if (!playerController || groundTrans.size() < 2) return;
  Transform& front = *groundTrans[static_cast<std::size_t>(head)];
  if (playerController->transform().position().x >= front.position().x) {
    Transform& rear = *groundTrans[static_cast<std::size_t>(tail)];
    const Vector3 p = rear.position();
    // With pieces at x = 0 and 5, a cube at 5 sends the rear one to 10; the piece at 5 is then the
    // rear.
    rear.SetPosition({p.x + pieceAdvance, p.y, 0});
    std::swap(head, tail);
  }
}

}  // namespace Pellmora

/*
 * Converts points between screen pixels and world units, in both directions by way of a fraction
 * of the screen that is 0.5 at the camera's position.
 */
#include "platform/engine/camera.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace Pellmora {

float Camera::Aspect() const {
  const Engine& e = gameObject().engine();
  return e.screenHeight > 0 ? static_cast<float>(e.screenWidth) / static_cast<float>(e.screenHeight) : 1.0f;
}

// On an 800 by 600 screen with size 5 the view is about 13.33 by 10, so pixel (800, 300) lands
// 6.67 right of the camera at its own height.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Engine& e = gameObject().engine();
  Vector3 c = transform().position();
  float u = e.screenWidth > 0 ? screen.x / static_cast<float>(e.screenWidth) : 0;
  float v = e.screenHeight > 0 ? screen.y / static_cast<float>(e.screenHeight) : 0;
  return {c.x + (u - 0.5f) * ViewWidth(), c.y + (v - 0.5f) * ViewHeight(), c.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Engine& e = gameObject().engine();
  Vector3 c = transform().position();
  float u = (world.x - c.x) / ViewWidth() + 0.5f;
  float v = (world.y - c.y) / ViewHeight() + 0.5f;
  return {u * static_cast<float>(e.screenWidth), v * static_cast<float>(e.screenHeight), world.z - c.z};
}

}  // namespace Pellmora

#pragma once
// The ground strip: drifts with the camera at a share of its speed (parallax) and stays endless by
// jumping its rear piece ahead whenever the cube reaches the front piece. Two pieces laid end to end
// whose widths add up to pieceAdvance; only children 0 and 1 cycle, any others drift along.
#include <tuple>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field.h"

namespace Pellmora {

class PlayerController;
class Transform;

class ScrollingBGController : public Behaviour {
 public:
  float paralaxSpeed = 0;  // the share of the camera's x movement the strip copies
  std::vector<Transform*> groundTrans;  // the strip's children, in child order
  PlayerController* playerController = nullptr;
  int head = 1;  // the piece in front
  int tail = 0;  // the piece behind
  float lastCameraX = 0;
  static constexpr float pieceAdvance = 10.0f;

  static constexpr auto Fields() { return std::tuple{Field("paralaxSpeed", &ScrollingBGController::paralaxSpeed, Between(0, 1))}; }

 private:
  void OnFirstFrame() override;
  void OnUpdate() override;
};

}  // namespace Pellmora

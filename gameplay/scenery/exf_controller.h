#pragma once
// Keeps an effect object just above the cube, where the power-up that took it placed it.
#include "platform/engine/component.h"

namespace Pellmora {

class Transform;

class ExfController : public Behaviour {
 public:
  Transform* playerTrans = nullptr;      // the object tagged "Player"
  static constexpr float height = 0.5f;  // above the cube

 private:
  void OnFirstFrame() override;
  void OnUpdate() override;
};

}  // namespace Pellmora

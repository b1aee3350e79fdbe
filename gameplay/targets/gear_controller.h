#pragma once
// A gear on a moving sheet ("Gear"). It only spins; as the sheet's child it travels with the sheet, and
// the sheet takes it back to the pool when it breaks.
#include "platform/engine/component.h"

namespace Pellmora {

class GearController : public Behaviour {
 public:
  static constexpr float spinSpeed = 150.0f;  // degrees per second, counter-clockwise

 private:
  void OnUpdate() override;
};

}  // namespace Pellmora

#pragma once
// A fixed lifetime for a pooled object: once it has been active for more than `lifetime` seconds of game
// time, it puts itself back in the pool. The sheet-break effect leaves this way.
#include "platform/engine/component.h"

namespace Pellmora {

class BackObjectPool : public Behaviour {
 public:
  float t = 0;  // game time gathered since the object last became active; kept if someone else returns it
  static constexpr float lifetime = 0.8f;

 private:
  void OnUpdate() override;
};

}  // namespace Pellmora

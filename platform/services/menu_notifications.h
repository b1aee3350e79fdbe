#pragma once
// The menu layer's face toward the gameplay: its mode-set notification. The logic that presses buttons
// lives in the app, above the gameplay.
#include "platform/engine/event.h"

namespace Pellmora {

struct MenuNotifications {
  static inline Event<> ModeSet;
};

}  // namespace Pellmora

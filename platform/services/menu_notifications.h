#pragma once
// The menu layer's face toward the gameplay: its mode-set notification, one per run's engine. The logic
// that presses buttons lives in the app, above the gameplay.
#include "platform/engine/engine.h"
#include "platform/engine/event.h"

namespace Pellmora {

struct MenuNotifications {
  Event<> ModeSet;

  static MenuNotifications& Of(Engine& world) { return world.Context().Emplace<MenuNotifications>(); }
};

}  // namespace Pellmora

#pragma once
// One level of the boss: its look and the heal points it starts with. The scene lists them.
#include "platform/engine/render.h"

namespace Pellmora {

struct BossLevel {
  LookId sprite;  // the look shown at this level
  int healPoint = 1;
};

}  // namespace Pellmora

#pragma once
// A fresh set of services (score, wallet, sound, characters), current while it lives, for a test that
// plays a scene on an engine of its own; a runner brings a set of its own. Declare it before the engine,
// so the scene's last hooks still find it when the engine goes.
#include "platform/services/services.h"

namespace Pellmora::Testing {

struct FreshServices {
  Services services;
  ServicesScope current{services};
};

}  // namespace Pellmora::Testing

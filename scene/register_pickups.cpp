#include "scene/registration.h"

namespace Pellmora {

void RegisterPickups(BehaviourRegistry& /*registry*/) {}

}  // namespace Pellmora

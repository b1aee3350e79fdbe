#include "scene/registration.h"

namespace Pellmora {

void RegisterTargets(BehaviourRegistry& /*registry*/) {}

}  // namespace Pellmora

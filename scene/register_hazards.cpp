#include "scene/registration.h"

namespace Pellmora {

void RegisterHazards(BehaviourRegistry& /*registry*/) {}

}  // namespace Pellmora

#include "gameplay/scenery/back_object_pool.h"

#include "platform/engine/engine.h"
#include "platform/services/object_pool.h"

namespace Pellmora {

void BackObjectPool::OnUpdate() {
  t += DeltaTime();
  if (t > lifetime) {  // strict: exactly the lifetime keeps it one more frame
    t = 0;
    ObjectPool::InScene(World()).Return(&gameObject());
  }
}

}  // namespace Pellmora

/*
 * Looks up an engine's service set in its context; a component's set is found through its world.
 */
#include "platform/services/services.h"

#include "platform/engine/engine.h"

namespace Pellmora {

Services& Services::Of(Engine& world) { return world.Context().Emplace<Services>(); }

const Services& Services::Of(const Engine& world) {
  // Static, so the returned reference stays valid after the call.
  static const Services none;
  const Services* s = world.Context().Find<Services>();
  return s ? *s : none;
}

Services& Services::Of(const Component& c) { return Of(c.World()); }

}  // namespace Pellmora

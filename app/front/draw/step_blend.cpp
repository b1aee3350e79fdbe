/*
 * Holds the positions objects had just before a step and gives the painter a point between those
 * and the present ones. BeforeStep refills the snapshot ahead of a step, SetShare sets how far
 * along to draw, and PositionOf only reads both.
 */
#include "app/front/draw/step_blend.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace Pellmora {

StepBlend::StepBlend() { before.reserve(kCapacity); }

void StepBlend::BeforeStep(const Engine& engine) {
  before.clear();
  engineSeen = &engine;
  sceneLoadSeen = engine.SceneLoads();
  for (const auto& o : engine.Objects()) {
    if (before.size() == before.capacity()) break;  // never grow in play; the rest are drawn unblended
    // An object that becomes active during the step has no entry, so it is drawn where it stands.
    if (o->IsDestroyed() || !o->activeInHierarchy() || o->inPoolStock) continue;
    before.emplace_back(o.get(), o->transform.position());
  }
  std::sort(before.begin(), before.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void StepBlend::SetShare(float s) { share = s < 0 ? 0 : (s > 1 ? 1 : s); }

const Vector3* StepBlend::Before(const GameObject& object) const {
  auto it = std::lower_bound(before.begin(), before.end(), &object,
                             [](const auto& entry, const GameObject* o) { return entry.first < o; });
  // lower_bound may land on a neighbour, so the address is checked again.
  return it != before.end() && it->first == &object ? &it->second : nullptr;
}

Vector3 StepBlend::PositionOf(const GameObject& object) const {
  const Vector3 now = object.transform.position();
  if (!enabled || share >= 1) return now;
  // A scene reloaded since the snapshot is all new objects, whatever their addresses.
  const Engine& engine = object.engine();
  if (&engine != engineSeen || engine.SceneLoads() != sceneLoadSeen) return now;
  const Vector3* from = Before(object);
  if (!from) return now;
  const Vector3 d = now - *from;
  // Squared lengths spare a root: a move of 3 gives 9, over 6.25, and is not blended.
  if (d.x * d.x + d.y * d.y > kJump * kJump) return now;
  return *from + d * share;
}

}  // namespace Pellmora

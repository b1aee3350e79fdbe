#include "gameplay/hazards/shake.h"

#include "platform/engine/engine.h"

namespace Pellmora {

namespace {

// Counts a shake as under way for as long as its routine lives, however it ends (a stop destroys it).
struct UnderWay {
  explicit UnderWay(int& n) : count(n) { ++count; }
  ~UnderWay() { --count; }
  UnderWay(const UnderWay&) = delete;
  UnderWay& operator=(const UnderWay&) = delete;
  int& count;
};

}  // namespace

Routine ShakeRoutine(Transform& t, Vector3& originalPos, int& shaking, float duration, float amplitude) {
  Engine& world = t.gameObject().engine();
  if (shaking == 0) originalPos = t.position();
  const UnderWay counted(shaking);
  float currentShakeDuration = duration;  // each shake counts down by itself; overlapping shakes share originalPos
  while (currentShakeDuration > 0) {
    // Absolute, not relative: other per-frame motion during the shake does not build up.
    t.SetPosition(originalPos + amplitude * world.random.InsideUnitSphere());
    currentShakeDuration -= world.DeltaTime();
    co_await NextFrame{};
  }
  if (shaking == 1) t.SetPosition(originalPos);  // a later shake still running puts it back itself
}

}  // namespace Pellmora

#include "app/front/ghost/watch_run.h"

#include <utility>

namespace Pellmora {

WatchedRun::WatchedRun(const SceneFile& scene, ReplayReader reader, int character, SoundBackend* sound)
    : runner(scene), player(std::move(reader), runner) {
  runner.GetServices().characters.Pick(character);  // after the build, which gives the store its roster
  runner.GetServices().sound.SetBackend(sound);     // heard as the player's own run is
}

void WatchedRun::Step() {
  if (!Over()) player.StepOne();
}

// The runner reads its engine and services through non-const accessors only; reading them changes nothing.
int64_t WatchedRun::Score() const { return const_cast<Runner&>(runner).GetServices().score.Current(); }
const Engine& WatchedRun::GetEngine() const { return const_cast<Runner&>(runner).engine(); }

}  // namespace Pellmora

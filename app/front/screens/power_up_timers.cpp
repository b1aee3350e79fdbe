/*
 * Watches the player's flags on each update and turns them into five countdowns, so no pickup has
 * to report here. Update first has Rescan fetch the player and durations again if the cached ones
 * are stale, then stamps a start time when a flag comes on and derives the times from game time.
 * The texts set in the constructor stay; Rescan replaces only the scene's part.
 */
#include "app/front/screens/power_up_timers.h"

#include "app/front/draw/scene_painter.h"
#include "gameplay/flow/game_tags.h"
#include "gameplay/pickups/power_up_controller.h"
#include "gameplay/player/player_controller.h"
#include "platform/engine/render.h"

namespace Pellmora {

namespace {
// These values index kinds, and the flag array in Update lists its entries in the same order.
enum Kind { kSuper, kSlow, kGlasses, kMagnet, kCoin };
}

PowerUpTimers::PowerUpTimers() {
  kinds[kSuper].type = "SuperPower";
  kinds[kSuper].label = "SUPER";
  kinds[kSlow].type = "SlowPower";
  kinds[kSlow].label = "SLOW";
  kinds[kGlasses].type = "GlassesPower";
  kinds[kGlasses].label = "GLASSES";
  kinds[kMagnet].type = "MagnetPower";
  kinds[kMagnet].label = "MAGNET";
  kinds[kCoin].type = "CoinPower";
  kinds[kCoin].label = "COINS";
  kinds[kSuper].effect = "SUPER - DASHES BREAK THROUGH ANYTHING";
  kinds[kSlow].effect = "SLOW - THE WORLD MOVES AT HALF SPEED";
  kinds[kGlasses].effect = "GLASSES - A DASHED LINE SHOWS WHERE A DASH GOES";
  kinds[kMagnet].effect = "MAGNET - DIAMONDS FLY TO YOU";
  kinds[kCoin].effect = "DOUBLE COINS - EVERY DIAMOND COUNTS TWICE";
}

// Clearing running makes the next pass stamp a fresh start for a flag that is already on. A type
// not found in the scene keeps duration 0.
void PowerUpTimers::Rescan(const Engine& engine, const ScenePainter& painter) {
  engineSeen = &engine;
  sceneLoadSeen = engine.SceneLoads();
  GameObject* cube = engine.FindWithTag(Tags::Player);
  player = cube ? cube->GetComponent<PlayerController>() : nullptr;
  for (RunningPowerUp& k : kinds) {
    k.running = false;
    k.look = nullptr;
    k.duration = 0;
    if (GameObject* o = engine.FindByName(k.type)) {
      if (const PowerUpController* p = o->GetComponent<PowerUpController>()) k.duration = p->Duration;
      if (const SpriteRenderer* s = o->GetComponent<SpriteRenderer>()) k.look = painter.LookAt(s->look);
    }
  }
}

void PowerUpTimers::Update(const Engine& engine, const ScenePainter& painter) {
  // A frame count that went backwards gives away a new engine at the old address. This check comes
  // before player is used.
  if (&engine != engineSeen || sceneLoadSeen != engine.SceneLoads() || engine.FrameCount() < frameSeen)
    Rescan(engine, painter);
  frameSeen = engine.FrameCount();
  if (!player) return;
  const bool on[5] = {player->IsSuper, engine.TimeScale() < 1.0f, player->IsGlasses, player->IsMagnet,
                      player->MultiCoin > 1};
  const double now = engine.GameTime();
  for (int i = 0; i < 5; ++i) {
    RunningPowerUp& k = kinds[static_cast<std::size_t>(i)];
    // Only the change from off to on stamps the time: started at 30 with duration 10, a now of 34
    // gives 6 left and 4 running.
    if (on[i] && !k.running) k.startedAt = now;
    k.running = on[i];
    // Computed for kinds that are off as well, so a reader checks running first.
    double left = k.duration - (now - k.startedAt);
    k.secondsLeft = left > 0 ? static_cast<float>(left) : 0.0f;
    k.secondsRunning = static_cast<float>(now - k.startedAt);
    k.stepsLeft = i == kSuper ? player->StepDash : -1;
  }
}

}  // namespace Pellmora

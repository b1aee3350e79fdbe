/*
 * Drives one scene through the engine a frame at a time and adds up what happened across reloads.
 * Build seeds, loads and steps once; each later Step feeds input, advances the engine and ends in
 * AfterStep, which notices a reload by comparing scene load counts. AfterStep refreshes the cached
 * menu and the per-scene counts, and Summary joins those with the services' counters.
 */
#include "app/run/runner.h"

#include "app/run/game_scene.h"
#include "app/run/menu_layer.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/player/player_controller.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"
#include "scene/scene_builder.h"

namespace Pellmora {

const char* ModeButton(int mode) {
  switch (mode) {
    case 0:
      return "Mode1Btn";
    case 1:
      return "Mode2Btn";
    case 2:
      return "Mode3Btn";
    default:
      return "";
  }
}

// The cursor only moves forward and rests on a match, so asking for the same frame twice gives the
// same answer. With at = {3, 7} and every = 5, frames 3, 5, 7 and 10 tap.
bool TapSchedule::TapsIn(int64_t frame) {
  while (next < at.size() && at[next] < frame) ++next;
  bool listed = next < at.size() && at[next] == frame;
  return listed || (every > 0 && frame % every == 0);
}

std::string RunSummary::Line() const {
  std::string line = "frames=" + std::to_string(frames) + " state=" + state + " score=" + std::to_string(score) +
                     " best=" + std::to_string(best) + " coins=" + std::to_string(coins) +
                     " deaths=" + std::to_string(deaths);
  for (std::size_t i = 0; i < kRunCounterCount; ++i)
    line += std::string(" ") + kRunCounters[i].name + "=" + std::to_string(counts[i]);
  return line;
}

Runner::Runner(const SceneFile& scene)
    : ownServices(std::make_unique<Services>()), services(*ownServices), scene(scene) {
  world.Context().Provide(services);
  playerDied = RunState::Of(world).PlayerDied.Connect<&Runner::OnPlayerDied>(this);
}

Runner::Runner(const SceneFile& scene, Services& shared, RunState* kept) : services(shared), scene(scene) {
  world.Context().Provide(services);
  // Provided before RunState::Of is asked, so the death handler is connected to the kept state.
  if (kept) world.Context().Provide(*kept);
  playerDied = RunState::Of(world).PlayerDied.Connect<&Runner::OnPlayerDied>(this);
}

Runner::~Runner() {
  // Cut first: a kept RunState can outlive this runner, and the handler points into it.
  playerDied.Disconnect();
  world.sceneBuilder = nullptr;
  world.BuildScene();
}

void Runner::SetFrameTime(float seconds) {
  frameTime = seconds;
  frameTimeSet = true;
}

void Runner::Build(uint64_t seed) {
  world.random.Seed(seed);
  // Read before the scene loads, so whatever loading adds to a service counter belongs to this
  // run.
  for (std::size_t i = 0; i < kRunCounterCount; ++i)
    atStart[i] = kRunCounters[i].PerScene() ? 0 : kRunCounters[i].read(services);
  LoadScene(world, scene);
  if (!frameTimeSet) {
    const GameManager* gm = GameManager::In(world);
    int fps = gm ? gm->targetFrameRate : world.targetFrameRate;
    frameTime = 1.0f / static_cast<float>(fps > 0 ? fps : 30);
  }
  world.Step(frameTime);  // every first-frame step has run before the menu is touched
  AfterStep();
}

MenuLayer* Runner::Menu() {
  // A reload since the last step leaves `menu` pointing into the old scene; AfterStep looks it up
  // again.
  if (sceneLoadSeen != world.SceneLoads()) AfterStep();
  return menu;
}

void Runner::PressButton(std::string_view name) {
  if (MenuLayer* m = Menu()) m->PressButton(name);
}

void Runner::Step(bool tap) {
  if (tap) world.input.Tap();
  world.Step(frameTime);
  ++framesStepped;
  AfterStep();
}

void Runner::AfterStep() {
  if (sceneLoadSeen != world.SceneLoads()) {
    // A reload: the old scene's counts as read after the frame before are kept (the reload frame's own
    // spawns are lost, but a restart is asked from the game-over screen, where nothing spawns); the new
    // scene counts from zero.
    for (std::size_t i = 0; i < kRunCounterCount; ++i) {
      // If the old scene last read 9 and the new one reaches 4, Summary reports 13.
      finishedScenes[i] += liveScene[i];
      liveScene[i] = 0;
    }
    sceneLoadSeen = world.SceneLoads();
    GameObject* o = world.FindByName("MenuLayer");
    menu = o ? o->GetComponent<MenuLayer>() : nullptr;
    restartAsked = false;
  }
  // The scene's counts, read every step: a reload inside the next step takes them with the old scene.
  const GameManager* gm = GameManager::In(world);
  for (std::size_t i = 0; i < kRunCounterCount; ++i)
    if (kRunCounters[i].PerScene()) liveScene[i] = gm ? gm->*kRunCounters[i].scene : 0;
  // The screen may stay up for several steps; the flag allows one restart request per loaded
  // scene.
  if (restartOnGameOver && !restartAsked && menu && menu->CurrentScreen() == MenuLayer::Screen::GameOver) {
    restartAsked = true;
    menu->RestartAction();
  }
}

RunSummary Runner::Summary() const {
  RunSummary s;
  s.frames = framesStepped;
  const GameManager* gm = GameManager::In(world);
  s.state = gm ? GameStateName(gm->GetGameState()) : "none";
  s.score = services.score.Current();
  s.best = services.score.Best();
  s.coins = services.wallet.AddedThisSession();
  s.deaths = deaths;
  // Shared services may carry counts from earlier runs, so the starting value is subtracted: 12
  // now and 5 at Build gives 7.
  for (std::size_t i = 0; i < kRunCounterCount; ++i)
    s.counts[i] = kRunCounters[i].PerScene() ? finishedScenes[i] + liveScene[i] : kRunCounters[i].read(services) - atStart[i];
  return s;
}

}  // namespace Pellmora

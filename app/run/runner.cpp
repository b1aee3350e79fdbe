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
  PlayerController::PlayerDied.Subscribe<&Runner::OnPlayerDied>(this);
}

Runner::Runner(const SceneFile& scene, Services& shared) : services(shared), scene(scene) {
  PlayerController::PlayerDied.Subscribe<&Runner::OnPlayerDied>(this);
}

Runner::~Runner() {
  PlayerController::PlayerDied.Unsubscribe<&Runner::OnPlayerDied>(this);
  // The scene's behaviours may reach for the current engine and services while they are destroyed: let
  // those be this runner's, then give the program back the ones it had.
  Engine* previous = Engine::HasCurrent() ? &Engine::Current() : nullptr;
  Services& previousServices = Services::Current();
  world.MakeCurrent();
  services.MakeCurrent();
  world.sceneBuilder = nullptr;
  world.BuildScene();
  if (previous && previous != &world) previous->MakeCurrent();
  if (&previousServices != &services) previousServices.MakeCurrent();
}

void Runner::SetFrameTime(float seconds) {
  frameTime = seconds;
  frameTimeSet = true;
}

void Runner::Build(uint64_t seed) {
  world.MakeCurrent();
  services.MakeCurrent();
  world.random.Seed(seed);
  for (std::size_t i = 0; i < kRunCounterCount; ++i) atStart[i] = kRunCounters[i].perScene ? 0 : kRunCounters[i].read();
  LoadScene(world, scene);
  if (!frameTimeSet) {
    const GameManager* gm = GameManager::Instance();
    int fps = gm ? gm->targetFrameRate : world.targetFrameRate;
    frameTime = 1.0f / static_cast<float>(fps > 0 ? fps : 30);
  }
  world.Step(frameTime);  // every first-frame step has run before the menu is touched
  AfterStep();
}

MenuLayer* Runner::Menu() {
  if (sceneLoadSeen != world.SceneLoads()) AfterStep();
  return menu;
}

void Runner::PressButton(std::string_view name) {
  world.MakeCurrent();
  services.MakeCurrent();
  if (MenuLayer* m = Menu()) m->PressButton(name);
}

void Runner::Step(bool tap) {
  world.MakeCurrent();
  services.MakeCurrent();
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
      finishedScenes[i] += liveScene[i];
      liveScene[i] = 0;
    }
    sceneLoadSeen = world.SceneLoads();
    GameObject* o = world.FindByName("MenuLayer");
    menu = o ? o->GetComponent<MenuLayer>() : nullptr;
    restartAsked = false;
  }
  for (std::size_t i = 0; i < kRunCounterCount; ++i)
    if (kRunCounters[i].perScene) liveScene[i] = kRunCounters[i].read();
  if (restartOnGameOver && !restartAsked && menu && menu->CurrentScreen() == MenuLayer::Screen::GameOver) {
    restartAsked = true;
    menu->RestartAction();
  }
}

RunSummary Runner::Summary() const {
  RunSummary s;
  s.frames = framesStepped;
  const GameManager* gm = GameManager::Instance();
  s.state = gm ? GameStateName(gm->GetGameState()) : "none";
  s.score = services.score.Current();
  s.best = services.score.Best();
  s.coins = services.wallet.AddedThisSession();
  s.deaths = deaths;
  for (std::size_t i = 0; i < kRunCounterCount; ++i)
    s.counts[i] = kRunCounters[i].perScene ? finishedScenes[i] + liveScene[i] : kRunCounters[i].read() - atStart[i];
  return s;
}

}  // namespace Pellmora

/*
 * Keeps a bot-driven run going without end. Step first looks whether the last frame ended the run
 * and, if so, has StartRun replace the runner, then plays one frame and adds its gains to totals
 * that outlive the runners.
 */
#include "app/front/session/title_demo.h"

#include "app/run/menu_layer.h"
#include "app/run/runner.h"
#include "platform/services/services.h"

namespace Pellmora {

TitleDemo::TitleDemo(const SceneFile& scene, const Services& player, uint64_t seed, float frameTime)
    : scene(scene), baseSeed(seed), frameTime(frameTime), playerServices(player) {
  StartRun();
}

TitleDemo::~TitleDemo() = default;

void TitleDemo::StartRun() {
  runner.reset();  // the last run's scene goes before the next one is built
  runner = std::make_unique<Runner>(scene);
  if (frameTime > 0) runner->SetFrameTime(frameTime);
  const int character = playerServices.characters.CurrentIndex();
  // The first run gets baseSeed itself, the next baseSeed + 1, since runs is raised only below.
  runner->Build(baseSeed + static_cast<uint64_t>(runs));
  runner->GetServices().characters.Pick(character);  // after the build, which gives the store its roster
  runner->PressButton(ModeButton(mode));
  bot = Bot{};
  ++runs;
}

void TitleDemo::Step() {
  MenuLayer* menu = runner->Menu();
  const bool over = menu && menu->CurrentScreen() == MenuLayer::Screen::GameOver;
  if (over || runner->FramesStepped() >= kRunFrames) {
    mode = (mode + 1) % 3;
    StartRun();
  }
  // Fetched only now, because StartRun destroys the old runner along with its engine and services.
  Engine& engine = runner->engine();
  Services& services = runner->GetServices();
  services.characters.Pick(playerServices.characters.CurrentIndex());  // the player may pick another meanwhile
  // A new runner brings its own counters, so only the step's difference is added: a wallet going
  // from 3 to 5 adds 2.
  const int64_t points = services.score.Current(), coins = services.wallet.Total();
  runner->Step(bot.Decide(engine, runner->FrameTime()) != 0);
  ++framesStepped;
  pointsScored += services.score.Current() - points;
  coinsCollected += services.wallet.Total() - coins;
}

const Engine& TitleDemo::GetEngine() const { return runner->engine(); }

float TitleDemo::FrameTime() const { return runner->FrameTime(); }

}  // namespace Pellmora

#include "app/front/session/title_demo.h"

#include "app/run/menu_layer.h"
#include "app/run/runner.h"
#include "gameplay/flow/game_manager.h"
#include "platform/services/services.h"

namespace Pellmora {

TitleDemo::Shared TitleDemo::Shared::Read() {
  return {GameManager::gameMode, GameManager::GameCount(), GameManager::mileStones};
}

void TitleDemo::Shared::Write() const {
  GameManager::gameMode = gameMode;
  GameManager::SetGameCount(gameCount);
  GameManager::mileStones = mileStones;
}

TitleDemo::Swap::Swap(TitleDemo& d) : demo(d), player(Shared::Read()) {
  demo.own.Write();
  if (demo.runner) demo.runner->GetServices().MakeCurrent();
}

TitleDemo::Swap::~Swap() {
  demo.own = Shared::Read();
  player.Write();
  demo.playerServices.MakeCurrent();
}

TitleDemo::TitleDemo(const SceneFile& scene, uint64_t seed, float frameTime)
    : scene(scene), baseSeed(seed), frameTime(frameTime), playerServices(Services::Current()) {
  Swap swap(*this);
  StartRun();
}

TitleDemo::~TitleDemo() {
  Swap swap(*this);
  runner.reset();
}

void TitleDemo::StartRun() {
  runner.reset();  // the last run's scene goes before the next one is built: one scene at a time
  own = Shared{};
  own.Write();
  runner = std::make_unique<Runner>(scene);
  if (frameTime > 0) runner->SetFrameTime(frameTime);
  const int character = playerServices.characters.CurrentIndex();
  runner->Build(baseSeed + static_cast<uint64_t>(runs));
  runner->GetServices().characters.Pick(character);  // after the build, which gives the store its roster
  runner->PressButton(ModeButton(mode));
  bot = Bot{};
  ++runs;
}

void TitleDemo::Step() {
  Swap swap(*this);
  MenuLayer* menu = runner->Menu();
  const bool over = menu && menu->CurrentScreen() == MenuLayer::Screen::GameOver;
  if (over || runner->FramesStepped() >= kRunFrames) {
    mode = (mode + 1) % 3;
    StartRun();
  }
  Engine& engine = runner->engine();
  Services& services = runner->GetServices();
  services.characters.Pick(playerServices.characters.CurrentIndex());  // the player may pick another meanwhile
  const int64_t points = services.score.Current(), coins = services.wallet.Total();
  runner->Step(bot.Decide(engine, runner->FrameTime()) != 0);
  ++framesStepped;
  pointsScored += services.score.Current() - points;
  coinsCollected += services.wallet.Total() - coins;
}

const Engine& TitleDemo::GetEngine() const { return runner->engine(); }

float TitleDemo::FrameTime() const { return runner->FrameTime(); }

}  // namespace Pellmora

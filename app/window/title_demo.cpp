/*
 * Plays bot runs one after another while keeping their effect on the program-wide services apart
 * from the player's. A Swap saves the player's values, writes the demo's and unplugs the sound;
 * its end does the reverse. The constructor, Step and the destructor each hold one Swap around all
 * their work on the runner. StartRun relies on its caller's Swap, and Swaps must not nest, since
 * an inner one would take the demo's values for the player's.
 */
#include "app/window/title_demo.h"

#include <utility>

#include "app/menu_layer.h"
#include "app/runner.h"
#include "gameplay/flow/game_manager.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"
#include "platform/services/sound_player.h"

namespace Pellmora {

TitleDemo::Shared TitleDemo::Shared::Read() {
  Shared s;
  const ScoreKeeper& score = ScoreKeeper::Instance();
  const CoinWallet& wallet = CoinWallet::Instance();
  s.score = score.Current();
  s.bests = score.Bests();
  s.scoreMode = score.Mode();
  s.coins = wallet.Total();
  s.coinsAdded = wallet.AddedThisSession();
  s.coinParking = wallet.parkingObject;
  s.gameMode = GameManager::gameMode;
  s.gameCount = GameManager::GameCount();
  s.mileStones = GameManager::mileStones;
  return s;
}

namespace {

// Runs `set` with nobody listening to `event`: putting a value back is no game event.
template <class E, class F>
void Quietly(E& event, F&& set) {
  // A moved-from object need not be empty, so the event is cleared explicitly before `set` runs.
  E listeners = std::move(event);
  event = E{};
  set();
  event = std::move(listeners);
}

}  // namespace

void TitleDemo::Shared::Write() const {
  ScoreKeeper& keeper = ScoreKeeper::Instance();
  CoinWallet& wallet = CoinWallet::Instance();
  // Neither the session's coin count nor the current score has a setter: start each from nothing and
  // add it back.
  wallet.ResetAll();
  // With 50 coins of which 20 were added this session, the total is set to 30 and adding 20 brings
  // it back to 50.
  wallet.SetTotal(coins - coinsAdded);
  if (coinsAdded != 0) Quietly(wallet.CoinsAdded, [&] { wallet.AddCoins(static_cast<int>(coinsAdded)); });
  wallet.parkingObject = coinParking;
  keeper.ResetAll();
  keeper.SetMode(scoreMode);
  if (score != 0) Quietly(keeper.PointsAdded, [&] { keeper.AddPoints(static_cast<int>(score)); });
  // The bests come after the points, so the saved values stand whatever adding points did to them.
  for (int m = 0; m < ScoreKeeper::kModes; ++m) keeper.SetBest(m, bests[static_cast<std::size_t>(m)]);
  GameManager::gameMode = gameMode;
  GameManager::SetGameCount(gameCount);
  GameManager::mileStones = mileStones;
}

TitleDemo::Swap::Swap(TitleDemo& d) : demo(d), player(Shared::Read()) {
  demo.own.Write();
  SoundPlayer::Instance().SetBackend(nullptr);
}

TitleDemo::Swap::~Swap() {
  // Reads the demo's values before the player's overwrite them.
  demo.own = Shared::Read();
  player.Write();
  SoundPlayer::Instance().SetBackend(demo.playerSound);
}

TitleDemo::TitleDemo(const SceneFile& scene, uint64_t seed, float frameTime, SoundBackend* playerSound)
    : scene(scene), baseSeed(seed), frameTime(frameTime), playerSound(playerSound) {
  Swap swap(*this);
  StartRun();
}

TitleDemo::~TitleDemo() {
  Swap swap(*this);
  // Members outlive the destructor's locals, so without this reset the scene would be torn down
  // after the swap had ended.
  runner.reset();
}

void TitleDemo::StartRun() {
  runner.reset();  // the last run's scene goes before the next one is built: one scene at a time
  own = Shared{};
  own.Write();
  runner = std::make_unique<Runner>(scene);
  if (frameTime > 0) runner->SetFrameTime(frameTime);
  // Each run gets its own seed: from a base of 7 the runs use 7, 8, 9 and so on.
  runner->Build(baseSeed + static_cast<uint64_t>(runs));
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
  // Taken after any StartRun, whose reset to zero would otherwise count as a loss.
  const int64_t points = ScoreKeeper::Instance().Current(), coins = CoinWallet::Instance().Total();
  runner->Step(bot.Decide(engine, runner->FrameTime()) != 0);
  ++framesStepped;
  pointsScored += ScoreKeeper::Instance().Current() - points;
  coinsCollected += CoinWallet::Instance().Total() - coins;
}

const Engine& TitleDemo::GetEngine() const { return runner->engine(); }

float TitleDemo::FrameTime() const { return runner->FrameTime(); }

}  // namespace Pellmora

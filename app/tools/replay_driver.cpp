#include "app/tools/replay_driver.h"

#include "app/menu_layer.h"
#include "app/runner.h"
#include "app/tools/state_hash.h"
#include "platform/services/coin_wallet.h"

namespace Pellmora {

void ApplyReplayFrame(Runner& runner, const ReplayFrame& frame) {
  switch (frame.menu) {
    case MenuAction::StartMode0: runner.PressButton(ModeButton(0)); break;
    case MenuAction::StartMode1: runner.PressButton(ModeButton(1)); break;
    case MenuAction::StartMode2: runner.PressButton(ModeButton(2)); break;
    case MenuAction::Restart:
      if (MenuLayer* menu = runner.Menu()) menu->RestartAction();
      break;
    case MenuAction::End:
      if (MenuLayer* menu = runner.Menu()) menu->EndAction();
      break;
    case MenuAction::None:
    case MenuAction::Count: break;
  }
  Input& input = runner.engine().input;
  if (frame.buttons & ReplayFrame::kMouse) input.PressMouse(0);
  if (frame.buttons & ReplayFrame::kSpace) input.PressKey(KeyCode::Space);
}

RunRecorder::RunRecorder(const ReplayHeader& header, const Engine& /*engine*/)
    : recorder(header), coinBase(CoinWallet::Instance().Total()) {}

void RunRecorder::Record(const ReplayFrame& frame) { recorder.AddFrame(frame); }

void RunRecorder::AfterStep(const Engine& engine, uint32_t framesStepped) {
  if (recorder.WantsHash(framesStepped)) recorder.StoreHash(framesStepped, StateHash(engine, coinBase));
}

ReplayPlayer::ReplayPlayer(ReplayReader r, Runner& run) : reader(std::move(r)), runner(run) {
  runner.SetFrameTime(reader.Header().buildDt);
  runner.Build(reader.Header().seed);
  coinBase = CoinWallet::Instance().Total();
}

bool ReplayPlayer::StepOne() {
  if (WentAnotherWay()) return false;
  ReplayFrame frame;
  if (!reader.Next(frame)) return false;
  ApplyReplayFrame(runner, frame);
  runner.SetFrameTime(frame.dt);
  runner.Step(false);
  return reader.CheckHash(reader.FramesRead(), StateHash(runner.engine(), coinBase));
}

}  // namespace Pellmora

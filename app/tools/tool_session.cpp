#include "app/tools/tool_session.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/game_scene.h"
#include "app/menu_layer.h"
#include "app/runner.h"
#include "app/tools/bot.h"
#include "app/tools/invariants.h"
#include "app/tools/replay.h"
#include "app/tools/replay_driver.h"
#include "app/tools/trace.h"

namespace Pellmora {

namespace {

MenuAction StartAction(int mode) {
  switch (mode) {
    case 1: return MenuAction::StartMode1;
    case 2: return MenuAction::StartMode2;
    default: return MenuAction::StartMode0;
  }
}


}  // namespace

void CapStock(SceneFile& scene, int cap) {
  if (cap < 0) return;
  for (ObjectPool::StockEntry& e : scene.stock) e.count = std::min(e.count, cap);
}

int RunToolSession(const Options& options) {
  const ToolOptions& tools = options.tools;
  if (std::string clash = CheckToolOptions(tools); !clash.empty()) {
    std::fprintf(stderr, "pellmora: %s\n", clash.c_str());
    return 2;
  }
  SceneLoad load = LoadGameScene(options.scenePath);
  if (!load.scene) {
    std::fprintf(stderr, "pellmora: %s\n", load.error.c_str());
    return 2;
  }
  std::optional<uint64_t> sceneChecksum = FileChecksum(options.scenePath);
  if (!sceneChecksum) {
    std::fprintf(stderr, "pellmora: cannot read the scene file %s\n", options.scenePath.c_str());
    return 2;
  }

  std::optional<ReplayReader> replay;
  ReplayHeader header;
  if (!tools.replayPath.empty()) {
    replay = LoadReplayFor(tools.replayPath, options.scenePath, *sceneChecksum);
    if (!replay) return 2;
    header = replay->Header();
  } else {
    header.seed = options.seed;
    header.mode = options.mode;
    header.stockCap = tools.stockCap;
    header.sceneChecksum = *sceneChecksum;
  }
  CapStock(*load.scene, header.stockCap);

  Runner runner(*load.scene);
  std::optional<ReplayPlayer> player;
  if (replay) {
    player.emplace(std::move(*replay), runner);
  } else {
    if (options.dt) runner.SetFrameTime(*options.dt);
    runner.Build(header.seed);
    header.buildDt = runner.FrameTime();
  }
  Engine& engine = runner.engine();

  std::optional<RunRecorder> recorder;
  if (!tools.recordPath.empty()) recorder.emplace(header, engine);
  std::unique_ptr<EventTrace> trace;
  if (!tools.tracePath.empty()) {
    trace = std::make_unique<EventTrace>(tools.tracePath, engine);
    if (!trace->Ok()) {
      std::fprintf(stderr, "pellmora: %s\n", trace->Error().c_str());
      return 2;
    }
  }
  const bool restart = !player && (options.restart || tools.soak);
  std::optional<Bot> bot;
  // The soak's bot taps blindly now and then, so that every mode dies and restarts in the hour.
  constexpr float kSoakBlunderSeconds = 120;
  if (tools.bot || tools.soak) bot.emplace(BotSettings{.blunderSeconds = tools.soak ? kSoakBlunderSeconds : 0.0f});
  std::optional<InvariantChecker> invariants;
  if (tools.soak || tools.stockCap >= 0) invariants.emplace();
  if (invariants) invariants->PoolsFull(tools.stockCap < 0);
  TapSchedule taps(options.tapAt, options.tapEvery);

  const int64_t frames = player ? player->Reader().TotalFrames() : options.frames;
  MenuAction pending = StartAction(header.mode);
  int restartSeenForLoad = -1;
  int64_t restarts = 0;
  int status = 0;
  const float frameTime = runner.FrameTime();
  for (int64_t frame = 1; frame <= frames; ++frame) {
    if (trace) trace->BeginFrame(frame);
    if (player) {
      if (!player->StepOne() && player->WentAnotherWay()) {
        player->ReportMismatch(tools.replayPath);
        status = 1;
        break;
      }
    } else {
      ReplayFrame f{frameTime, 0, pending};
      pending = MenuAction::None;
      if (taps.TapsIn(frame)) f.buttons |= ReplayFrame::kMouse;
      if (bot) f.buttons |= bot->Decide(engine, f.dt);
      if (recorder) recorder->Record(f);
      ApplyReplayFrame(runner, f);
      runner.SetFrameTime(f.dt);
      runner.Step(false);
      if (recorder) recorder->AfterStep(engine, static_cast<uint32_t>(frame));
    }
    if (trace) trace->AfterStep();
    if (invariants && !invariants->Check(engine)) {
      std::fprintf(stderr, "pellmora: invariant broken at frame %lld (mode %d, seed %llu): %s\n",
                   static_cast<long long>(frame), header.mode, static_cast<unsigned long long>(header.seed),
                   invariants->Failure().c_str());
      status = 1;
      break;
    }
    if (restart) {
      // The menu's restart, taken in the next frame, so that a recording holds it as that frame's action.
      MenuLayer* menu = runner.Menu();
      if (menu && menu->CurrentScreen() == MenuLayer::Screen::GameOver && restartSeenForLoad != engine.SceneLoads()) {
        restartSeenForLoad = engine.SceneLoads();
        pending = MenuAction::Restart;
        ++restarts;
      }
    }
  }

  std::string line = runner.Summary().Line();
  if (bot) line += " taps=" + std::to_string(bot->Taps());
  if (tools.soak) line += " restarts=" + std::to_string(restarts);  // the soak's own figure
  if (player) line += " hashes_checked=" + std::to_string(player->Reader().HashesChecked());
  std::printf("%s\n", line.c_str());
  if (recorder) {
    std::string error;
    if (!recorder->Save(tools.recordPath, error)) {
      std::fprintf(stderr, "pellmora: %s\n", error.c_str());
      return 2;
    }
  }
  return status;
}

}  // namespace Pellmora

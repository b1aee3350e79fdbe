#include "app/tools/tool_session.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/run/game_scene.h"
#include "app/run/menu_layer.h"
#include "app/run/runner.h"
#include "app/tools/bot.h"
#include "app/tools/invariants.h"
#include "app/tools/replay.h"
#include "app/tools/replay_driver.h"
#include "app/tools/stop_signals.h"
#include "app/tools/trace.h"
#include "platform/files/output_file.h"
#include "platform/files/standard_output.h"

namespace Pellmora {

namespace {

MenuAction StartAction(int mode) {
  switch (mode) {
    case 1: return MenuAction::StartMode1;
    case 2: return MenuAction::StartMode2;
    default: return MenuAction::StartMode0;
  }
}

int Refuse(const std::string& message) {
  std::fprintf(stderr, "pellmora: %s\n", message.c_str());
  return 2;
}

// One headless run with the tools, in the order it goes: Open (the scene, the replay or the header of a
// new recording, the outputs), Play (frame by frame until the last, a failure or a stop signal), then
// Finish (the summary, the recording, the trace). Each step returns an exit status, 0 to go on.
class ToolSession {
 public:
  explicit ToolSession(const Options& o) : options(o), tools(o.tools) {}

  int Open() {
    if (int status = OpenScene()) return status;
    if (int status = OpenReplayOrHeader()) return status;
    CapStock(*load.scene, header.stockCap);
    BuildRunner();
    return OpenOutputs();
  }

  int Play() {
    StopSignals stop;
    const int64_t frames = player ? player->Reader().TotalFrames() : options.frames;
    pending = StartAction(header.mode);
    for (int64_t frame = 1; frame <= frames; ++frame) {
      if (int status = StepFrame(frame)) return status;
      if (int signal = StopSignals::Caught()) return 128 + signal;  // at the end of the frame, as promised
    }
    return 0;
  }

  // The summary always; a recording and a trace as far as the run went, also when the summary cannot be
  // written (a closed pipe). A failure to write one of them turns a good run's status into 1 (2 for a
  // recording, as before: its file is the run's product).
  int Finish(int status) {
    std::string line = runner->Summary().Line();
    if (bot) line += " taps=" + std::to_string(bot->Taps());
    if (tools.soak) line += " restarts=" + std::to_string(restarts);  // the soak's own figure
    if (player) line += " hashes_checked=" + std::to_string(player->Reader().HashesChecked());
    const bool summaryWritten = WriteStandardOutput(line + "\n", "the summary line");
    if (trace && !trace->Close()) {
      std::fprintf(stderr, "pellmora: %s\n", trace->Error().c_str());
      if (status == 0) status = 1;
    }
    if (recorder) {
      if (ReadError error = recorder->Save(tools.recordPath)) {
        std::fprintf(stderr, "pellmora: %s\n", error.Message().c_str());
        if (status == 0) status = 2;
      }
    }
    if (!summaryWritten && status == 0) status = 1;
    return status;
  }

 private:
  int OpenScene() {
    load = LoadGameScene(options.scenePath);
    if (!load.scene) return Refuse(load.error);
    ReadError error;
    sceneChecksum = FileChecksum(options.scenePath, error);
    if (!sceneChecksum) return Refuse(error.Message());
    return 0;
  }

  // A replay brings its header; otherwise the command line makes one, for the recording if any.
  int OpenReplayOrHeader() {
    if (!tools.replayPath.empty()) {
      replay = LoadReplayFor(tools.replayPath, options.scenePath, *sceneChecksum);
      if (!replay) return 2;
      header = replay->Header();
      return 0;
    }
    header.seed = options.seed;
    header.mode = options.mode;
    header.stockCap = tools.stockCap;
    header.sceneChecksum = *sceneChecksum;
    return 0;
  }

  void BuildRunner() {
    runner = std::make_unique<Runner>(*load.scene);
    if (replay) {
      player.emplace(std::move(*replay), *runner);
    } else {
      if (options.dt) runner->SetFrameTime(*options.dt);
      runner->Build(header.seed);
      header.buildDt = runner->FrameTime();
    }
    // The soak's bot taps blindly now and then, so that every mode dies and restarts in the hour.
    constexpr float kSoakBlunderSeconds = 120;
    if (tools.bot || tools.soak) bot.emplace(BotSettings{.blunderSeconds = tools.soak ? kSoakBlunderSeconds : 0.0f});
    if (tools.soak || tools.stockCap >= 0) invariants.emplace();
    if (invariants) invariants->PoolsFull(tools.stockCap < 0);
    taps.emplace(options.tapAt, options.tapEvery);
    restart = !player && (options.restart || tools.soak);
  }

  // Refused before the first frame, as a bad flag is: a run whose recording or trace cannot be written.
  int OpenOutputs() {
    Engine& engine = runner->engine();
    if (!tools.recordPath.empty()) {
      if (std::string why = CheckWritableFolder(tools.recordPath); !why.empty())
        return Refuse("cannot write the replay file " + tools.recordPath + ": " + why);
      recorder.emplace(header, engine);
    }
    if (!tools.tracePath.empty()) {
      trace = std::make_unique<EventTrace>(tools.tracePath, engine);
      if (!trace->Ok()) return Refuse(trace->Error());
    }
    return 0;
  }

  int StepFrame(int64_t frame) {
    Engine& engine = runner->engine();
    if (trace) trace->BeginFrame(frame);
    if (player) {
      if (!player->StepOne() && player->WentAnotherWay()) {
        player->ReportMismatch(tools.replayPath);
        return 1;
      }
    } else {
      ReplayFrame f{runner->FrameTime(), 0, pending};
      pending = MenuAction::None;
      if (taps->TapsIn(frame)) f.buttons |= ReplayFrame::kMouse;
      if (bot) f.buttons |= bot->Decide(engine, f.dt);
      if (recorder) recorder->Record(f);
      ApplyReplayFrame(*runner, f);
      runner->SetFrameTime(f.dt);
      runner->Step();
      if (recorder) recorder->AfterStep(engine, static_cast<uint32_t>(frame));
    }
    if (trace) trace->AfterStep();
    if (invariants && !invariants->Check(engine)) {
      std::fprintf(stderr, "pellmora: invariant broken at frame %lld (mode %d, seed %llu): %s\n",
                   static_cast<long long>(frame), header.mode, static_cast<unsigned long long>(header.seed),
                   invariants->Failure().c_str());
      return 1;
    }
    if (restart) AskRestartOnGameOver();
    return 0;
  }

  // The menu's restart, taken in the next frame, so that a recording holds it as that frame's action.
  void AskRestartOnGameOver() {
    MenuLayer* menu = runner->Menu();
    const int loads = runner->engine().SceneLoads();
    if (menu && menu->CurrentScreen() == MenuLayer::Screen::GameOver && restartSeenForLoad != loads) {
      restartSeenForLoad = loads;
      pending = MenuAction::Restart;
      ++restarts;
    }
  }

  const Options& options;
  const ToolOptions& tools;
  SceneLoad load;
  std::optional<uint64_t> sceneChecksum;
  std::optional<ReplayReader> replay;
  ReplayHeader header;
  std::unique_ptr<Runner> runner;
  std::optional<ReplayPlayer> player;
  std::optional<RunRecorder> recorder;
  std::unique_ptr<EventTrace> trace;
  std::optional<Bot> bot;
  std::optional<InvariantChecker> invariants;
  std::optional<TapSchedule> taps;
  bool restart = false;
  MenuAction pending = MenuAction::None;
  int restartSeenForLoad = -1;
  int64_t restarts = 0;
};

}  // namespace

void CapStock(SceneFile& scene, int cap) {
  if (cap < 0) return;
  for (ObjectPool::StockEntry& e : scene.stock) e.count = std::min(e.count, cap);
}

int RunToolSession(const Options& options) {
  ToolSession session(options);
  if (int status = session.Open()) return status;
  return session.Finish(session.Play());
}

}  // namespace Pellmora

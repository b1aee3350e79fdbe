#include "app/front/session/play_session.h"

#include <cstdio>
#include <random>
#include <string>
#include <utility>

#include "app/run/calendar.h"
#include "app/run/game_scene.h"
#include "app/run/menu_layer.h"
#include "app/tools/replay.h"
#include "app/front/draw/logical_size.h"
#include "app/front/ghost/ghost_path.h"
#include "gameplay/flow/game_manager.h"
#include "platform/files/output_file.h"
#include "platform/files/standard_output.h"

namespace Pellmora {

namespace {

// The mode a mode button starts, or -1.
int ModeOf(std::string_view button) {
  for (int m = 0; m < 3; ++m)
    if (button == ModeButton(m)) return m;
  return -1;
}

// A seed nobody chose: the system's entropy (the page's comes from the browser's crypto source).
uint64_t FreshSeed() {
  std::random_device entropy;
  return (static_cast<uint64_t>(entropy()) << 32) ^ entropy();
}

}  // namespace

PlaySession::~PlaySession() {
  watch.reset();
  demo.reset();
  replay.reset();  // it plays through the runner
  runner.reset();
}

int PlaySession::Load() {
  scene = LoadGameScene(options.scenePath);
  if (!scene.scene) {
    std::fprintf(stderr, "pellmora: %s\n", scene.error.c_str());
    return 2;
  }
  return LoadReplayFiles();
}

int PlaySession::LoadReplayFiles() {
  const ToolOptions& tools = options.tools;
  // The daily runs are recorded, and ghosts and watched runs checked, against the scene file's checksum.
  ReadError error;
  std::optional<uint64_t> checksum = FileChecksum(options.scenePath, error);
  if (checksum) sceneChecksum = *checksum;
  if (tools.recordPath.empty() && tools.replayPath.empty()) return 0;
  // Flags that cannot go together were refused with the command line.
  if (!checksum) {
    std::fprintf(stderr, "pellmora: %s\n", error.Message().c_str());
    return 2;
  }
  // A recording that could not be written is refused before the window opens, not after the run.
  if (!tools.recordPath.empty()) {
    if (std::string why = CheckWritableFolder(tools.recordPath); !why.empty()) {
      std::fprintf(stderr, "pellmora: cannot write the replay file %s: %s\n", tools.recordPath.c_str(), why.c_str());
      return 2;
    }
  }
  if (tools.replayPath.empty()) return 0;
  replayFile = LoadReplayFor(tools.replayPath, options.scenePath, sceneChecksum);
  if (!replayFile) return 2;
  const ReplayHeader& h = replayFile->Header();
  if (h.stockCap >= 0) {
    std::fprintf(stderr, "pellmora: replay file %s cuts the pool stocks to %d; play it with --headless\n",
                 tools.replayPath.c_str(), h.stockCap);
    return 2;
  }
  return 0;
}

void PlaySession::Start(SoundBackend* sound) {
  playerSound = sound;
  if (options.dailyDay && !replayFile) daily = options.dailyDay;
  // A timed run and a replay play at once; otherwise the start screen shows, with the demo behind it.
  if (options.frames == 0 && !replayFile)
    demo = std::make_unique<TitleDemo>(*scene.scene, player, options.seed, options.dt.value_or(0.0f));
  else
    BuildGame(options.mode);
}

double PlaySession::FrameTime() const {
  return watch ? watch->FrameTime() : demo ? demo->FrameTime() : runner->FrameTime();
}

void PlaySession::BuildGame(int mode) {
  if (!replayFile && daily) {
    if (!options.dailyDay) daily = WallClock::Today();  // left on past midnight: the new day's course
    if (beforeDailyBuild) beforeDailyBuild(mode, DailySeed(*daily));
  }
  // The player plays with the player's services, which the progress fills.
  runner = std::make_unique<Runner>(*scene.scene, player, &playerRun);
  Engine& engine = runner->engine();
  engine.screenWidth = LogicalSize::kWidth;  // the camera's view is the logical size, whatever the window's
  engine.screenHeight = LogicalSize::kHeight;
  // --restart is the window's own restart action (StepGame), so that a recording holds it.
  if (replayFile) {
    replay.emplace(std::move(*replayFile), *runner);  // builds with the file's seed and build step
    replayFile.reset();
  } else {
    if (options.dt) runner->SetFrameTime(*options.dt);
    runSeed = SeedForRun();
    runDay = daily;
    runner->Build(runSeed);
    if (options.tools.bot) bot.emplace();
  }
  // A recording starts right after the build, as a headless replay starts: nothing has stepped yet.
  if (!options.tools.recordPath.empty() && !recorder && !recordingEnded) recorder.emplace(RunHeader(mode), engine);
  boardRecorder.reset();
  // A run for the board, and every daily run (its replay is the day's best's ghost, when it is one).
  if ((boardRuns || runDay) && !replay) boardRecorder.emplace(RunHeader(mode), engine);
  sceneLoadSeen = engine.SceneLoads();
  restartAsked = false;
}

void PlaySession::RecordRunsForBoard() {
  // The board plays each run against its own scene file: the replay names the one it was played with.
  if (sceneChecksum == 0) {
    ReadError error;
    const std::optional<uint64_t> checksum = FileChecksum(options.scenePath, error);
    if (!checksum) {
      std::fprintf(stderr, "pellmora: runs cannot go to the board: %s\n", error.Message().c_str());
      return;
    }
    sceneChecksum = *checksum;
  }
  boardRuns = true;
}

ReplayHeader PlaySession::RunHeader(int mode) const {
  ReplayHeader header;
  header.seed = runSeed;
  header.mode = mode;
  header.sceneChecksum = sceneChecksum;
  header.buildDt = runner->FrameTime();
  return header;
}

std::string PlaySession::BoardReplay() const {
  if (!HasBoardRun()) return {};
  return boardRecorder->Encode();
}

// Each run the player starts plays a course of its own, unless a seed was asked for; a scripted run (a
// timed run, a screenshot) keeps the default, so that its pictures and measurements repeat.
uint64_t PlaySession::SeedForRun() const {
  if (daily) return DailySeed(*daily);
  if (options.seedGiven && !options.dailyDay) return options.seed;
  if (options.frames > 0 || !options.window.screenshotPath.empty()) return options.seed;
  return FreshSeed();
}

void PlaySession::SetDaily(bool on) {
  if (replay) return;
  daily = on ? std::optional<int64_t>(options.dailyDay.value_or(WallClock::Today())) : std::nullopt;
}

// A daily attempt starts from the day's seed, as every player's does: a new runner, not the generator
// carried on from the attempt before; so does each run for the board, whose replay starts at a build.
// A --record recording holds one runner's run: it ends here.
void PlaySession::StartDailyAttempt(int mode) {
  if (recorder) recordingEnded = true;
  runner.reset();
  BuildGame(mode);
  runner->PressButton(ModeButton(mode));
  // The new runner's first frame starts the mode, as its recording for the board holds.
  menuSinceStep = static_cast<MenuAction>(static_cast<int>(MenuAction::StartMode0) + mode);
  modePressAfterStep = -1;
}

void PlaySession::Step() {
  if (watch)
    watch->Step();  // the viewer's taps end the watch; they are not the run's
  else if (demo)
    demo->Step();  // a tap on the start screen away from its buttons is no dash: nothing to hand on
  else
    StepGame();
  dashPending = spacePending = false;
}

void PlaySession::StepGame() {
  if (replay) {
    replay->StepOne();  // the file's inputs; the player's taps are not the game's
  } else {
    if (bot && bot->Decide(runner->engine(), runner->FrameTime()) != 0) dashPending = true;
    // The recording keeps the mouse and the space key apart, and the frame's menu action, which was
    // applied when it was taken (nothing steps in between); the run is handed one tap.
    const uint8_t buttons = (dashPending ? ReplayFrame::kMouse : 0) | (spacePending ? ReplayFrame::kSpace : 0);
    const ReplayFrame frame{runner->FrameTime(), buttons, menuSinceStep};
    if (recorder && !recordingEnded) recorder->Record(frame);
    if (boardRecorder && !boardRecorder->Full()) boardRecorder->Record(frame);
    menuSinceStep = MenuAction::None;
    runner->Step(dashPending || spacePending);
    const auto stepped = static_cast<uint32_t>(runner->FramesStepped());
    if (recorder && !recordingEnded) recorder->AfterStep(runner->engine(), stepped);
    if (boardRecorder && !boardRecorder->Full()) boardRecorder->AfterStep(runner->engine(), stepped);
  }
  if (sceneLoadSeen != runner->engine().SceneLoads()) {
    sceneLoadSeen = runner->engine().SceneLoads();
    restartAsked = false;
    modePressAfterStep = -1;  // too late: the new scene plays the mode chosen before it
  }
  if (modePressAfterStep >= 0) {
    const int mode = std::exchange(modePressAfterStep, -1);
    MenuLayer* menu = runner->Menu();
    if (menu && menu->CurrentScreen() == MenuLayer::Screen::GameOver) PressModeButton(ModeButton(mode));
  }
  if (options.restart && !replay) {
    MenuLayer* menu = runner->Menu();
    if (menu && menu->CurrentScreen() == MenuLayer::Screen::GameOver) Restart();
  }
}

ScreenId PlaySession::Showing() {
  if (watch) return ScreenId::InGame;  // a watched run is shown as play, to its end
  if (demo) return ScreenId::Start;
  MenuLayer* menu = runner->Menu();
  if (!menu) return ScreenId::InGame;
  switch (menu->CurrentScreen()) {
    case MenuLayer::Screen::Start:
      return ScreenId::Start;
    case MenuLayer::Screen::InGame:
      return ScreenId::InGame;
    case MenuLayer::Screen::GameOver:
      return ScreenId::GameOver;
  }
  return ScreenId::InGame;
}

void PlaySession::PressModeButton(std::string_view name) {
  const int mode = ModeOf(name);
  if (replay || watch || mode < 0) return;  // a replay plays its own presses
  if ((runDay || boardRuns) && runner && runner->Menu() &&
      runner->Menu()->CurrentScreen() == MenuLayer::Screen::GameOver) {
    StartDailyAttempt(mode);
    return;
  }
  if (!demo && menuSinceStep != MenuAction::None) {
    modePressAfterStep = mode;  // the last press wins, one step later
    return;
  }
  // On the game-over screen the last press wins, also while the reload that an earlier press or RESTART
  // asked for is on its way: each press sets the mode that the new scene plays.
  if (demo) {
    // The demo goes, nothing of it being needed any more. The player's run then starts from a new
    // runner, as a headless run with the same seed does.
    demo.reset();
    BuildGame(mode);
  }
  MenuLayer* menu = runner->Menu();
  bool restarts = menu && menu->CurrentScreen() == MenuLayer::Screen::GameOver;
  runner->PressButton(name);
  // One action per step: each one moves to another screen (or reloads), whose buttons come a step later.
  menuSinceStep = static_cast<MenuAction>(static_cast<int>(MenuAction::StartMode0) + mode);
  if (restarts) restartAsked = true;
}

void PlaySession::Restart() {
  if (restartAsked || replay || !runner) return;
  if (runDay || boardRuns) {
    StartDailyAttempt(static_cast<int>(playerRun.gameMode));
    return;
  }
  if (MenuLayer* menu = runner->Menu()) {
    restartAsked = true;
    menu->RestartAction();
    menuSinceStep = MenuAction::Restart;
  }
}

void PlaySession::GoHome() {
  if (demo || replay || !runner) return;
  // A recording holds one run from its build: going home ends it, and it is written at Finish.
  if (recorder) recordingEnded = true;
  boardRecorder.reset();
  runner.reset();  // the player's run goes; the demo plays behind the start screen again
  runDay.reset();
  demo = std::make_unique<TitleDemo>(*scene.scene, player, options.seed, options.dt.value_or(0.0f));
}

bool PlaySession::Watch(std::string_view bytes, int character, std::string& why) {
  if (!demo || replay) return false;  // from the start screen only; a --replay plays its own file
  std::optional<ReplayReader> reader = ReadShownReplay(bytes, sceneChecksum, why);
  if (!reader) return false;
  demo.reset();  // the watched run takes the demo's place behind the screens
  watch = std::make_unique<WatchedRun>(*scene.scene, std::move(*reader), character, playerSound);
  return true;
}

void PlaySession::EndWatch() {
  if (!watch) return;
  watch.reset();
  demo = std::make_unique<TitleDemo>(*scene.scene, player, options.seed, options.dt.value_or(0.0f));
}

void PlaySession::Dash(DashFrom from) {
  (from == DashFrom::Space ? spacePending : dashPending) = true;
  ++dashTaps;
}

int PlaySession::Finish() {
  int status = 0;
  if (recorder) {
    if (recorder->Full())
      std::fprintf(stderr, "pellmora: the recording holds the first %u frames, the most a replay file keeps\n",
                   recorder->Frames());
    if (ReadError error = recorder->Save(options.tools.recordPath)) {
      std::fprintf(stderr, "pellmora: %s\n", error.Message().c_str());
      status = 2;
    }
  }
  if (replay) {
    const ReplayReader& r = replay->Reader();
    if (replay->WentAnotherWay()) {
      replay->ReportMismatch(options.tools.replayPath);
      status = 1;
    }
    const std::string line = runner->Summary().Line() + " hashes_checked=" + std::to_string(r.HashesChecked()) + "\n";
    if (!WriteStandardOutput(line, "the summary line") && status == 0) status = 1;
  }
  return status;
}

}  // namespace Pellmora

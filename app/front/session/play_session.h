#pragma once
// What plays in the window: the demo behind the start screen, then the player's runner once a mode is
// chosen, fed from the player's taps, or from a --replay file; with --record the player's run is
// written as a replay. No SDL here: the window hands it taps and menu presses and draws what it shows.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "app/run/options.h"
#include "app/run/runner.h"
#include "app/tools/bot.h"
#include "app/tools/replay_driver.h"
#include "app/front/input/frame_input.h"
#include "app/front/session/title_demo.h"
#include "scene/scene_file.h"

namespace Pellmora {

class MenuLayer;
class SoundBackend;

// The screen the game shows under any pause: the start screen (the demo, or the menu layer's), in play,
// or game over.
enum class ScreenId { Start, InGame, GameOver };

class PlaySession {
 public:
  explicit PlaySession(const Options& options) : options(options) {}
  ~PlaySession();
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  // Reads the scene and the --replay/--record files. 0, or the exit status (2, the reason on stderr).
  int Load();
  // Starts what shows first: the demo (silent; `playerSound` is plugged back after its steps), or at once
  // the player's run for a timed run or a replay.
  void Start(SoundBackend* playerSound);

  // One fixed step of whatever plays, with the taps gathered since the last one.
  void Step();
  double FrameTime() const;

  // The menu layer's actions as the player takes them.
  void PressModeButton(std::string_view name);
  void Restart();
  // Back to the start screen: the player's run goes, and the demo plays behind the menu again.
  void GoHome();
  void Dash(DashFrom from);

  // The screen the menu layer names now.
  ScreenId Showing();
  bool HasGame() const { return runner != nullptr; }
  Runner& GetRunner() { return *runner; }
  MenuLayer* Menu() { return runner ? runner->Menu() : nullptr; }
  const TitleDemo* Demo() const { return demo.get(); }
  // The engine whose scene is drawn: the demo's while it plays, else the player's.
  const Engine& ShownEngine() const { return demo ? demo->GetEngine() : runner->engine(); }
  const SceneFile& Scene() const { return *scene.scene; }
  // The player's services: the progress fills them, every run of the player's plays with them, the demo
  // only reads the character picked.
  Services& Player() { return player; }
  const Services& Player() const { return player; }
  // What the player's runs keep from one to the next (the mode, the count of ended runs) and their
  // notifications, which the front end hears once for all of them.
  RunState& PlayerRun() { return playerRun; }
  const RunState& PlayerRun() const { return playerRun; }
  bool Replaying() const { return replay.has_value() || replayFile.has_value(); }
  bool ReplayOver() const { return replay && (replay->Finished() || replay->WentAnotherWay()); }
  int64_t DashTaps() const { return dashTaps; }
  bool BotPlays() const { return bot.has_value(); }
  // The seed the player's runner was built with.
  uint64_t RunSeed() const { return runSeed; }

  // The daily course (app/run/calendar.h): while it is on, the mode buttons play the day's seed and
  // every attempt starts from it. --daily turns it on with its date; the start screen's DAILY button
  // with today's.
  void SetDaily(bool on);
  std::optional<int64_t> Daily() const { return daily; }
  // The day whose course the player's runner plays, or none for a run of its own seed.
  std::optional<int64_t> RunDay() const { return runDay; }

  // Writes the --record file and reports the --replay (a mismatch as the headless replay reports it):
  // the exit status, 0, 1 for a replay that went another way or a summary line that cannot be written, 2
  // for a recording that cannot be written.
  int Finish();

  // The board: from now on each run of the player's plays from a runner of its own and is recorded
  // whole, so that it can be sent (a restart builds a new runner, as a daily attempt does).
  void RecordRunsForBoard();
  // The replay file of the player's run as it stands, or empty when it was not recorded whole.
  std::string BoardReplay() const;
  bool HasBoardRun() const { return boardRecorder && !boardRecorder->Full() && boardRecorder->Frames() > 0; }

 private:
  int LoadReplayFiles();
  void BuildGame(int mode);
  void StepGame();
  uint64_t SeedForRun() const;
  void StartDailyAttempt(int mode);
  ReplayHeader RunHeader(int mode) const;

  const Options& options;
  SceneLoad scene;
  Services player;     // before the runs, which play with it or read it
  RunState playerRun;  // likewise
  SoundBackend* playerSound = nullptr;
  std::unique_ptr<TitleDemo> demo;
  std::unique_ptr<Runner> runner;
  // --replay: the file read at Load, then its player once the runner is built. --record: the recorder,
  // and the menu action taken since the last step, which the next recorded frame holds.
  std::optional<ReplayReader> replayFile;
  std::optional<ReplayPlayer> replay;
  std::optional<RunRecorder> recorder;
  bool boardRuns = false;
  std::optional<RunRecorder> boardRecorder;  // the player's run for the board, from its runner's build
  std::optional<Bot> bot;  // --bot: the autoplayer taps for the player, who watches
  bool recordingEnded = false;  // the recorded run went home: later runs are not recorded
  uint64_t sceneChecksum = 0;
  MenuAction menuSinceStep = MenuAction::None;
  bool dashPending = false, spacePending = false;
  bool restartAsked = false;  // the scene is on its way out: RESTART does nothing more, a mode press still counts
  // A mode press in a step that already took a menu action: pressed right after that step, so that a
  // recording, which holds one action a step, replays it alike.
  int modePressAfterStep = -1;
  int sceneLoadSeen = -1;
  int64_t dashTaps = 0;
  uint64_t runSeed = 1;
  std::optional<int64_t> daily, runDay;
};

}  // namespace Pellmora

#pragma once
// The game around the play, one for the desktop window and the browser page: what plays (the session),
// the screens and what it does with their answers (going home, the shop, the volumes, mute, the drawing
// rate, WATCH), the player's progress (its keeper), a daily run's ghost, the death's show, the fixed-step pacer and the blending of
// drawn frames between steps. No SDL and no browser here: a platform gathers its events into a FrameInput, calls
// Tick with the real time gone by, asks DrawDue whether to draw, and submits the canvas DrawContents
// filled.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/front/boards/board_desk.h"
#include "app/front/draw/death_show.h"
#include "app/front/ghost/daily_ghosts.h"
#include "app/front/input/frame_input.h"
#include "app/front/session/frame_pacer.h"
#include "app/front/session/frame_stats.h"
#include "app/front/sound/front_end_audio.h"
#include "app/front/draw/logical_size.h"
#include "app/front/session/play_session.h"
#include "app/front/screens/power_up_timers.h"
#include "app/front/progress/progress_keeper.h"
#include "app/front/draw/scene_painter.h"
#include "app/front/screens/screen_set.h"
#include "app/front/draw/stage.h"
#include "app/front/draw/step_blend.h"
#include "app/run/options.h"
#include "gameplay/flow/game_state.h"

namespace Pellmora {

class Canvas;

class FrontEnd : private UiView {
 public:
  static constexpr int kLogicalWidth = LogicalSize::kWidth;
  static constexpr int kLogicalHeight = LogicalSize::kHeight;
  static constexpr double kMaxDrawRate = 144;

  // What the platform opened, for Start.
  struct Platform {
    Canvas* canvas = nullptr;                     // drawn on; lives as long as the front end
    std::optional<std::filesystem::path> saveFolder;  // none: progress is neither loaded nor kept
    bool soundOn = false;                         // the audio plays (a device opened)
    double displayRate = 60;                      // the display's refresh
    int drawCap = 0;                              // frames a second to draw at most; 0: the display's
    std::function<void()> toSave;                 // before each save (the page brings in another tab's)
    std::function<void()> saved;                  // after each save written (the page copies it out)
    // The start screen's full-screen button: what F11 does (none: the platform does it itself).
    std::function<void()> toggleFullScreen;
    std::function<bool()> fullScreen;             // whether it is on now
    std::function<void(int ms)> vibrate;          // a short vibration; none: the platform has none
    bool touchFirst = false;                      // the pointer is a finger before any input says so
    // The board's link for an address (platform/services/player_identity.h), or for an empty one the
    // page's own origin; none: the platform has no network.
    std::function<std::unique_ptr<HttpLink>(const std::string& server)> openBoard;
    bool boardAtOrigin = false;                   // the page: its own origin is the board
  };

  // `options` and `audio` outlive the front end.
  FrontEnd(const Options& options, FrontEndAudio& audio);
  ~FrontEnd() override;
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // Reads the scene and the replay files, before any window opens: 0, or 2 with the reason on stderr.
  int Load() { return session.Load(); }
  // Loads the progress and starts what shows first, with the sound, the painter and the screens.
  void Start(Platform platform);

  // Applies one loop's input, then steps as many frames as `realSeconds` holds; the number stepped.
  int Tick(const FrameInput& in, double realSeconds);
  // One step as Tick runs it (a screenshot steps this way, as fast as it can).
  void StepOnce();
  // Real seconds for on-screen motion, when no Tick counts them.
  void AddUiTime(double seconds) { uiTime += seconds; }
  // A timed run (--frames F): presses the mode's button; from then on Tick taps on the run's own frames
  // (--tap-at, --tap-every) and steps no frame past F, however real time falls into ticks.
  void StartTimedRun();
  void SyncScreen();

  // Whether a frame drawn at `now` (seconds) is due, the last drawn at `lastDraw`, after a tick that
  // stepped `stepped` frames: in play each step is drawn, or with blending whenever the drawing rate
  // allows one. A still game (paused, frozen) is drawn only when the platform has a reason.
  bool DrawDue(double now, double lastDraw, int stepped) const;
  // The screen's shape and size, whenever the platform's target changes: the picture covers it
  // (app/front/draw/stage.h), and the screens are laid out for it.
  void SetStage(const Stage& s);
  const Stage& GetStage() const { return stage; }
  // Fills the canvas with the frame: the scene (blended between the last two steps), the death's show,
  // the screens.
  void DrawContents();
  // The shown scene was built or reloaded by the last step and has not stepped since: its objects still
  // stand where their templates put them (the sun on the horizon, the cube in the ground, the old
  // score), until their first-frame steps run. Such a frame is not drawn; the last picture stays.
  bool SceneUnsettled() const;
  void SaveProgress();

  // Frames drawn a second: the cap, or the display's refresh up to kMaxDrawRate. At the step rate or
  // below, each step is drawn once, as it stands; above it, frames between steps are blended.
  double DrawRate() const;
  bool Blends() const { return blend.On(); }
  // Paused, or frozen: nothing steps, and the picture changes only with input.
  bool Still() const { return screens.Paused() || frozen; }
  // Stepping stopped because the window or page was left while no run was in play: nothing is drawn
  // over the screen, and the next input or the return goes on.
  bool Frozen() const { return frozen; }
  // A name is being typed: the keys that type into it do nothing else.
  bool TypingName() const { return screens.Over() == ScreenSet::Overlay::Name && !screens.Paused(); }

  // WATCH: the replay of `replay` played as a run, from the start screen; a tap or Escape ends it back
  // there. Bytes that are no replay of this game are said on the screen, and false. A board's run is
  // watched the same way, with the bytes of GET /api/runs/ID/replay (WATCH BEST on BOARDS fetches them).
  bool Watch(std::string_view replay);
  void EndWatch();
  // The runs a daily run's ghost comes from (a board's best goes in through SetBoardBest); null before Start.
  DailyGhosts* GhostRuns() { return ghosts ? &*ghosts : nullptr; }
  const DailyGhosts* GhostRuns() const { return ghosts ? &*ghosts : nullptr; }
  // Where the last drawn frame put the ghost, in logical pixels, or nothing.
  const std::optional<RectF>& GhostDrawn() const { return ghostDrawn; }
  // A line said on the screen for a while (a ghost or a run to watch that cannot be shown), or empty.
  const std::string& Notice() const { return notice; }

  PlaySession& Session() { return session; }
  const PlaySession& Session() const { return session; }
  const ScreenSet& Screens() const { return screens; }
  const FramePacer& Pacer() const { return pacer; }
  FrameStats& Stats() { return stats; }
  const ScenePainter& Painter() const { return *painter; }
  const DeathShow& Death() const { return *death; }
  const PowerUpTimers& Timers() const { return timers; }
  const ProgressKeeper& Keeper() const { return keeper; }
  double UiTime() const { return uiTime; }
  // The centre of the named control on the screen showing now, in logical pixels.
  std::optional<Pt> ButtonCentre(std::string_view name) const;
  // The control of the screen showing now under a point in logical pixels, or null.
  const Button* ControlAt(Pt logical) const;

  // Where the frame's controls and texts are, in logical pixels, for tests: the stage, every control
  // of the screen showing (the in-game pause button too) and, when the last frame was drawn with
  // KeepTextBoxes on the canvas, every text's box. As JSON: {"picture":[w,h],"band":[x,y,w,h],
  // "cssPerLogical":c,"controls":[{"name":n,"box":[x,y,w,h]}],"texts":[[x,y,w,h]]}.
  std::string LayoutJson() const;
  struct NamedBox {
    std::string_view name;
    RectF box;
  };
  std::vector<NamedBox> ControlBoxes() const;

  // Does what the player chose: on a screen (its Update's answer), or by a platform's own way (a key
  // toggles mute, a link to a mode plays it).
  void Act(const Answer& answer);

  // What the screens read (UiView), which the platforms read too.
  bool Muted() const override { return keeper.Muted(); }
  bool TouchInput() const override { return touchInput; }
  bool CanVibrate() const override { return static_cast<bool>(vibrate); }
  bool Vibrates() const override { return keeper.Vibrates(); }
  bool ReducedMotion() const override { return keeper.ReducedMotion(); }
  bool Ghosts() const override { return keeper.Ghosts(); }
  bool CanWatchDailyBest(int mode) const override;
  bool CanWatchBoardRun(int mode, bool daily) const override;
  // The camera's view as the next frame draws it: blended between steps, the death's shake added, or,
  // with reduced motion, where the camera rests (neither the death's shake nor the game's own).
  View SceneView() const;
  // The demo's window on the start screen in the frame last drawn, in logical pixels, or none.
  std::optional<RectF> DemoWindow() const { return demoWindow; }
  const BoardDesk* Board() const override { return board.get(); }
  std::string_view PlayerName() const override { return keeper.Board().playerName; }
  bool CanSubmit() const override;
  int64_t Today() const override;

 private:
  int64_t GiftWait(int gift) const override { return keeper.GiftWait(gift); }
  std::optional<int64_t> Daily() const override { return session.Daily(); }
  int64_t DailyBest(int mode) const override { return keeper.DailyBest(session.Daily(), mode); }
  int64_t RunCoins() const override { return keeper.RunCoins(); }
  bool Unlocked(int character) const override { return keeper.Unlocked(character); }
  int Price(int character) const override { return keeper.Price(character); }
  bool ScoredIn(int mode) const override { return keeper.ScoredIn(mode); }
  bool FullScreen() const override { return fullScreen && fullScreen(); }
  int DrawCap() const override { return drawCap; }
  int Volume(AudioChannel channel) const override { return keeper.Volume(channel); }
  bool Suspended() const override { return screens.Suspended(); }

  // The answers.
  void GoHome();
  void Pause();
  void Resume();
  void Unlock(int character);
  void SetVolume(AudioChannel channel, int percent);
  void SetDrawCap(int fps);
  void SetMuted(bool muted);
  void SetReducedMotion(bool on);
  void SetDaily(bool on);
  void WatchDailyBest(int mode);
  void WatchBoardRun(int mode, bool daily);

  UiContext Context();
  void SetFrozen(bool f);
  void OnGameStateChanged(GameState newState, GameState oldState);
  void OnCharacterChanged();
  void OnPlayerDied();
  void Buzz(int ms) const;
  void NoteBreaks();
  void Say(std::string line);
  void DrawGhost(Canvas& target, const View& view);
  void DrawWatchAndNotice(Canvas& target);
  void StartBoard(const Platform& platform);
  void SubmitRun();
  void SetPlayerName(std::string_view name);
  void OpenBoards();
  void AskBoardGhosts();
  void TakeBoardReplays();

  const Options& options;
  FrontEndAudio& audio;
  PlaySession session;
  ScreenSet screens;
  FramePacer pacer{1.0 / 30.0};
  FrameStats stats;
  Canvas* canvas = nullptr;
  std::unique_ptr<ScenePainter> painter;
  std::unique_ptr<DeathShow> death;
  StepBlend blend;
  int drawCap = 0;          // frames a second: --fps, or the pause screen's choice; 0: the display's
  double displayRate = 60;  // the display's refresh, at most kMaxDrawRate
  PowerUpTimers timers;
  bool soundOn = false;
  ProgressKeeper keeper;
  std::function<void()> toggleFullScreen;
  std::function<bool()> fullScreen;
  std::function<void(int ms)> vibrate;
  bool touchInput = false;
  const void* breaksOf = nullptr;  // the game controller whose sheets broken and bosses beaten were counted
  int breaksSeen = 0;
  Stage stage;
  bool subscribed = false;
  Connection stateChanged, playerDied;  // the player's runs'; they end with the front end
  bool frozen = false;
  bool menuTuneOn = false;             // the screens' own tune was asked for
  const Engine* loadSeenIn = nullptr;  // the engine and its scene load seen after the last step
  int loadSeen = -1;
  int64_t unsettledFrame = -1;  // its frame count when that load was first seen
  bool resumedNow = false;      // this tick's input resumed: its real time was spent paused
  std::optional<TapSchedule> timedTaps;  // a timed run's taps, frame by frame
  int64_t timedFrames = -1;              // the frame a timed run stops at; -1: none
  double uiTime = 0;                     // real seconds run, for on-screen motion
  std::optional<RectF> demoWindow;  // the start screen's demo, in the frame last drawn
  std::optional<DailyGhosts> ghosts;
  int bestToKeep = -1;  // a daily run of this mode beat the day's best: keep its replay
  std::optional<RectF> ghostDrawn;
  std::string notice;
  double noticeUntil = 0;  // in uiTime
  // The board's runs asked for: the day's best of each mode for its ghost (the run and the request),
  // and the run to watch; 0: none.
  std::array<int64_t, DailyGhosts::kModes> boardGhostRun{};
  std::array<uint64_t, DailyGhosts::kModes> boardGhostAsk{};
  std::array<uint64_t, DailyGhosts::kModes> boardGhostSeed{};
  uint64_t boardWatchAsk = 0;
  bool watchFromBoards = false;  // BOARDS comes back when the watched run ends
  std::unique_ptr<BoardDesk> board;  // where the game has a board
  bool runSent = false;              // the run on the game-over screen went to the board
};

}  // namespace Pellmora

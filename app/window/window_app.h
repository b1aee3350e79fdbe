#pragma once
// The game people play: an SDL2 window over the headless runner. It steps the scene with a fixed delta
// from an accumulator of real time, draws every sprite from the scene's looks, turns clicks, touches and
// keys into the game's input and the menu layer's buttons, pauses when the window is left, plays the
// synthesised sounds and keeps the player's progress. Behind the start screen the bot plays a demo run
// (title_demo.h); the player's own runner is built when a mode button ends it. With --record the run is
// written as a replay; with --replay the window plays one instead of reading the player's input.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/options.h"
#include "app/runner.h"
#include "app/tools/replay_driver.h"
#include "app/window/audio_out.h"
#include "app/window/canvas.h"
#include "app/window/frame_input.h"
#include "app/window/sdl_drawing.h"
#include "app/window/sdl_input.h"
#include "app/window/frame_pacer.h"
#include "app/window/game_over_screen.h"
#include "app/window/in_game_screen.h"
#include "app/window/pause_screen.h"
#include "app/window/power_up_timers.h"
#include "app/window/progress.h"
#include "app/window/scene_painter.h"
#include "app/window/start_screen.h"
#include "app/window/title_demo.h"
#include "gameplay/flow/game_state.h"
#include "scene/scene_file.h"

namespace Pellmora {

// The window's entry point, called by main: the exit status (0; 1 without a display; 2 for bad input).
int RunWindow(const Options& options);

class WindowApp : private UiHost {
 public:
  // The landscape logical size, matching the camera's view; other window shapes are letterboxed.
  static constexpr int kLogicalWidth = 1280;
  static constexpr int kLogicalHeight = 720;

  explicit WindowApp(const Options& options);
  ~WindowApp() override;
  WindowApp(const WindowApp&) = delete;
  WindowApp& operator=(const WindowApp&) = delete;

  // Reads the scene, opens the window, the renderer and the audio, loads progress and builds the scene.
  // 0, or the exit status to end with (the reason is on stderr).
  int Open();
  // Plays until the window closes (or, with --frames, until that many frames have stepped).
  int Run();
  // --screenshot: steps --frames frames as fast as it can, drawing each, and writes the last as PNG.
  int RunScreenshot();
  // --replay: whether the file has been played to its end or has gone another way.
  bool ReplayOver() const { return replay && (replay->Finished() || replay->WentAnotherWay()); }
  // Writes the --record file and reports the --replay (a mismatch as the headless replay reports it):
  // the exit status, 0, 1 for a replay that went another way, 2 for a recording that cannot be written.
  // Run and RunScreenshot end with it.
  int Finish();

  // The loop's parts, so tests can drive the window with events of their own.
  void PumpEvents();
  void HandleEvent(const SDL_Event& event);
  // Applies the input gathered since the last tick, then steps as many frames as `realSeconds` holds.
  // Returns the number of frames stepped.
  int Tick(double realSeconds);
  void Draw();
  // Draws the current frame into a texture and reads it back (RGBA32); null on failure. Caller frees.
  SDL_Surface* CaptureFrame();

  // The player's runner: built when a mode button ends the demo (at once for a timed run or a replay).
  bool HasGame() const { return runner != nullptr; }
  Runner& GetRunner() { return *runner; }
  const TitleDemo* Demo() const { return demo.get(); }
  // The engine whose scene is drawn: the demo's while it plays, else the player's.
  const Engine& ShownEngine() const { return demo ? demo->GetEngine() : runner->engine(); }
  double StepSeconds() const { return pacer.Step(); }
  bool OnStartScreen() const { return activeScreen == ScreenId::Start; }
  bool IsPaused() const { return paused; }
  int64_t DashTaps() const { return dashTaps; }
  // The centre of the named control on the screen showing now, in logical pixels.
  std::optional<Pt> ButtonCentre(std::string_view name) const;
  const ScenePainter& Painter() const { return *painter; }
  const Progress* GetProgress() const { return progress ? &*progress : nullptr; }
  bool Muted() const override { return muted; }
  const char* RendererName() const { return rendererName; }

 private:
  enum class ScreenId { Start, InGame, GameOver };

  // UiHost
  void PressModeButton(std::string_view name) override;
  void Restart() override;
  void Dash(bool space) override;
  void Pause() override;
  void Resume() override;
  void PickCharacter(int index) override;
  void GiftCoins(int coins) override;
  bool Suspended() const override { return suspended; }

  bool CreateRenderer(bool vsync);
  int OpenReplayFiles();
  void BuildGame(int mode);
  void NoteMenuAction(MenuAction action);
  void StepOnce();
  void StepGame();

  void SyncScreen();
  ScreenUnit& Screen(ScreenId id);
  ScreenId MenuScreen();
  UiContext Context();
  void DrawContents();
  bool Letterboxed() const;
  void SetMuted(bool m);
  void ToggleFullScreen();
  void SaveProgress();
  void OnGameStateChanged(GameState newState, GameState oldState);
  void OnCharacterChanged();
  void PrintStats() const;

  const Options& options;
  SceneLoad scene;
  std::unique_ptr<TitleDemo> demo;
  std::unique_ptr<Runner> runner;
  // --replay: the file read at Open, then its player once the runner is built. --record: the recorder,
  // and the menu action taken since the last step, which the next recorded frame holds.
  std::optional<ReplayReader> replayFile;
  std::optional<ReplayPlayer> replay;
  std::optional<RunRecorder> recorder;
  uint64_t sceneChecksum = 0;
  MenuAction menuSinceStep = MenuAction::None;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  const char* rendererName = "none";
  bool sdlStarted = false;
  bool subscribed = false;
  bool gameSubscribed = false;  // to the game controller's state changes, once the player's runner exists
  SoundBackend* soundBackend = nullptr;  // the audio, when it opened
  std::unique_ptr<Canvas> canvas;
  std::unique_ptr<ScenePainter> painter;
  PowerUpTimers timers;
  FramePacer pacer{1.0 / 30.0};
  AudioOut audio;
  std::optional<Progress> progress;
  bool keepsProgress = true;

  StartScreen startScreen;
  InGameScreen inGameScreen;
  GameOverScreen gameOverScreen;
  PauseScreen pauseScreen;
  std::optional<ScreenId> activeScreen;

  FrameInput pending;
  bool quit = false;
  bool paused = false;
  bool suspended = false;
  bool resumedNow = false;  // this tick's input resumed: its real time was spent paused
  bool muted = false;
  bool fullScreen = false;
  bool dashPending = false, spacePending = false;
  bool restartAsked = false;  // the scene is on its way out: RESTART does nothing more, a mode press still counts
  // A mode press in a step that already took a menu action: pressed right after that step, so that a
  // recording, which holds one action a step, replays it alike.
  int modePressAfterStep = -1;
  bool redraw = false;  // an event came in since the last drawn frame
  int sceneLoadSeen = -1;
  int64_t dashTaps = 0;
  double uiTime = 0;  // real seconds the window has run, for on-screen motion

  // --stats
  uint64_t openedAt = 0;
  double firstFrameMs = -1;
  int64_t draws = 0;
  double drawSeconds = 0, stepSeconds = 0;
  int64_t steps = 0;
  int64_t batches = 0;  // renderer calls over all drawn frames
};

}  // namespace Pellmora

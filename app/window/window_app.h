#pragma once
// The game people play: an SDL2 window over the headless runner. Its rooms: the shell (window_shell.h)
// opens the window and presents frames; the pacer (frame_pacer.h) turns real time into fixed steps; the
// session (play_session.h) holds what plays, the demo behind the start screen, the player's run, a
// replay or a recording; the screens (screen_set.h) turn the player's input into the menu layer's
// actions and draw over the scene; the stats (window_stats.h) measure it. This class wires them: it
// gathers SDL's events, ticks the pacer, keeps the player's progress and the sound.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "app/run/options.h"
#include "app/window/audio_out.h"
#include "app/front/death_show.h"
#include "app/front/frame_input.h"
#include "app/window/sdl_drawing.h"
#include "app/window/sdl_input.h"
#include "app/front/frame_pacer.h"
#include "app/front/play_session.h"
#include "app/front/power_up_timers.h"
#include "app/front/progress.h"
#include "app/front/scene_painter.h"
#include "app/front/screen_set.h"
#include "app/front/step_blend.h"
#include "app/window/window_shell.h"
#include "app/window/window_stats.h"
#include "gameplay/flow/game_state.h"

namespace Pellmora {

// The window's entry point, called by main: the exit status (0; 1 without a display; 2 for bad input).
int RunWindow(const Options& options);

class WindowApp : private UiHost {
 public:
  static constexpr int kLogicalWidth = WindowShell::kLogicalWidth;
  static constexpr int kLogicalHeight = WindowShell::kLogicalHeight;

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
  bool ReplayOver() const { return session.ReplayOver(); }
  // Writes the --record file and reports the --replay; Run and RunScreenshot end with it.
  int Finish() { return session.Finish(); }

  // The loop's parts, so tests can drive the window with events of their own.
  void PumpEvents();
  void HandleEvent(const SDL_Event& event);
  // Applies the input gathered since the last tick, then steps as many frames as `realSeconds` holds.
  // Returns the number of frames stepped.
  int Tick(double realSeconds);
  // A timed run (--frames F): presses the mode's button; from then on Tick taps on the run's own frames
  // (--tap-at, --tap-every) and steps no frame past F, however real time falls into ticks.
  void StartTimedRun();
  void Draw();
  // Draws the current frame into a texture and reads it back (RGBA32); null on failure. Caller frees.
  SDL_Surface* CaptureFrame();

  bool HasGame() const { return session.HasGame(); }
  Runner& GetRunner() { return session.GetRunner(); }
  const TitleDemo* Demo() const { return session.Demo(); }
  const Engine& ShownEngine() const { return session.ShownEngine(); }
  double StepSeconds() const { return pacer.Step(); }
  bool OnStartScreen() const { return screens.OnStartScreen(); }
  bool IsPaused() const { return screens.Paused(); }
  int64_t DashTaps() const { return session.DashTaps(); }
  // The centre of the named control on the screen showing now, in logical pixels.
  std::optional<Pt> ButtonCentre(std::string_view name) const;
  const ScenePainter& Painter() const { return *painter; }
  const AudioOut& Audio() const { return audio; }
  const DeathShow& Death() const { return *death; }
  const PowerUpTimers& Timers() const { return timers; }
  static constexpr double kMaxDrawRate = 144;
  // Frames drawn a second: the cap, or the display's refresh up to kMaxDrawRate. At the step rate or
  // below, each step is drawn once, as it stands; above it, frames between steps are blended.
  double DrawRate() const;
  bool Blends() const { return blend.On(); }
  const Progress::Extras& Extras() const { return extras; }
  double UiTime() const { return uiTime; }
  const Progress* GetProgress() const { return progress ? &*progress : nullptr; }
  bool Muted() const override { return extras.muted; }
  void SetMuted(bool m) override;
  // Stepping stopped because the window was left while no run was in play: nothing is drawn over the
  // screen, and the next input or the window's return goes on.
  bool Frozen() const { return frozen; }
  // The shown scene was built or reloaded by the last step and has not stepped since: its objects still
  // stand where their templates put them (the sun on the horizon, the cube in the ground, the old
  // score), until their first-frame steps run. Such a frame is not drawn; the last picture stays.
  bool SceneUnsettled() const;
  const char* RendererName() const { return shell.RendererName(); }
  int Gamepads() const { return shell.Gamepads(); }
  const WindowShell& Shell() const { return shell; }
  const Button* Focused() const { return screens.Focused(); }

 private:
  // UiHost
  void PressModeButton(std::string_view name) override { session.PressModeButton(name); }
  void Restart() override { session.Restart(); }
  void GoHome() override;
  void Dash(DashFrom from) override { session.Dash(from); }
  void Pause() override;
  void Resume() override;
  void PickCharacter(int index) override;
  void GiftCoins(int coins) override;
  bool Unlocked(int character) const override { return extras.Unlocked(character); }
  int Price(int character) const override;
  bool Unlock(int character) override;
  bool ScoredIn(int mode) const override { return extras.ScoredIn(mode); }
  int DrawCap() const override { return drawCap; }
  int Volume(AudioChannel channel) const override {
    return channel == AudioChannel::Music ? extras.musicVolume : extras.effectsVolume;
  }
  void SetVolume(AudioChannel channel, int percent) override;
  void SetDrawCap(int fps) override;
  bool Suspended() const override { return screens.Suspended(); }

  void StepOnce();
  void SyncScreen();
  UiContext Context();
  void DrawContents();
  void SaveProgress();
  void SetFrozen(bool f);
  void OnGameStateChanged(GameState newState, GameState oldState);
  void OnCharacterChanged();
  void OnPlayerDied();

  const Options& options;
  WindowShell shell;
  PlaySession session;
  ScreenSet screens;
  FramePacer pacer{1.0 / 30.0};
  WindowStats stats;
  std::unique_ptr<ScenePainter> painter;
  std::unique_ptr<DeathShow> death;
  StepBlend blend;
  int drawCap = 0;          // frames a second: --fps, or the pause screen's choice; 0: the display's
  double displayRate = 60;  // the display's refresh, at most kMaxDrawRate
  PowerUpTimers timers;
  AudioOut audio;
  SoundBackend* soundBackend = nullptr;  // the audio, when it opened
  std::optional<Progress> progress;
  bool keepsProgress = true;
  Progress::Extras extras;  // the window's part of the save, kept even when no folder is
  bool subscribed = false;

  FrameInput pending;
  bool quit = false;
  bool frozen = false;
  bool menuTuneOn = false;  // the screens' own tune was asked for
  const Engine* loadSeenIn = nullptr;  // the engine and its scene load seen after the last step
  int loadSeen = -1;
  int64_t unsettledFrame = -1;  // its frame count when that load was first seen
  bool resumedNow = false;  // this tick's input resumed: its real time was spent paused
  bool redraw = false;      // an event came in since the last drawn frame
  std::optional<TapSchedule> timedTaps;  // a timed run's taps, frame by frame
  int64_t timedFrames = -1;              // the frame a timed run stops at; -1: none
  double uiTime = 0;        // real seconds the window has run, for on-screen motion
};

}  // namespace Pellmora

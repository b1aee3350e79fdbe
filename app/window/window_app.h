#pragma once
// The game people play: an SDL2 window over the headless runner. The shell (window_shell.h) opens the
// window and presents frames; the front end (front_end.h), shared with the browser page, holds what
// plays, the screens and their answers, the progress, the pacer and the blending. This class gathers
// SDL's events for it, runs the loop and draws when the front end says a frame is due.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/front/front_end.h"
#include "app/run/options.h"
#include "app/window/audio_out.h"
#include "app/window/sdl_input.h"
#include "app/window/window_shell.h"

namespace Pellmora {

// The window's entry point, called by main: the exit status (0; 1 without a display; 2 for bad input).
int RunWindow(const Options& options);

class WindowApp {
 public:
  static constexpr int kLogicalWidth = WindowShell::kLogicalWidth;
  static constexpr int kLogicalHeight = WindowShell::kLogicalHeight;

  explicit WindowApp(const Options& options);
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
  bool ReplayOver() const { return front.Session().ReplayOver(); }
  // Writes the --record file and reports the --replay; Run and RunScreenshot end with it.
  int Finish() { return front.Session().Finish(); }

  // The loop's parts, so tests can drive the window with events of their own.
  void PumpEvents();
  void HandleEvent(const SDL_Event& event);
  // Applies the input gathered since the last tick, then steps as many frames as `realSeconds` holds.
  // Returns the number of frames stepped.
  int Tick(double realSeconds);
  // A timed run (--frames F): presses the mode's button; from then on Tick taps on the run's own frames
  // (--tap-at, --tap-every) and steps no frame past F, however real time falls into ticks.
  void StartTimedRun() { front.StartTimedRun(); }
  void Draw();
  // Draws the current frame into a texture and reads it back (RGBA32); null on failure. Caller frees.
  SDL_Surface* CaptureFrame();
  // The words the current frame writes on the screen, one line each (drawn, not shown).
  std::string DrawnWords();

  bool HasGame() const { return front.Session().HasGame(); }
  Runner& GetRunner() { return front.Session().GetRunner(); }
  const TitleDemo* Demo() const { return front.Session().Demo(); }
  const Engine& ShownEngine() const { return front.Session().ShownEngine(); }
  double StepSeconds() const { return front.Pacer().Step(); }
  bool OnStartScreen() const { return front.Screens().OnStartScreen(); }
  bool IsPaused() const { return front.Screens().Paused(); }
  int64_t DashTaps() const { return front.Session().DashTaps(); }
  // The centre of the named control on the screen showing now, in logical pixels.
  std::optional<Pt> ButtonCentre(std::string_view name) const { return front.ButtonCentre(name); }
  const FrontEnd& Front() const { return front; }
  Services& Player() { return front.Session().Player(); }
  RunState& PlayerRun() { return front.Session().PlayerRun(); }
  const Button* FindButton(std::string_view name) const { return front.Screens().FindButton(name); }
  uint64_t RunSeed() const { return front.Session().RunSeed(); }
  const ScenePainter& Painter() const { return front.Painter(); }
  const AudioOut& Audio() const { return audio; }
  const DeathShow& Death() const { return front.Death(); }
  // The camera's view the next frame is drawn with (shakes included, or calmed).
  View SceneView() const { return front.SceneView(); }
  const PowerUpTimers& Timers() const { return front.Timers(); }
  static constexpr double kMaxDrawRate = FrontEnd::kMaxDrawRate;
  double DrawRate() const { return front.DrawRate(); }
  bool Blends() const { return front.Blends(); }
  const Progress::Extras& Extras() const { return front.Extras(); }
  double UiTime() const { return front.UiTime(); }
  const Progress* GetProgress() const { return front.GetProgress(); }
  bool Muted() const { return front.Muted(); }
  void SetMuted(bool m) { front.SetMuted(m); }
  bool Frozen() const { return front.Frozen(); }
  bool SceneUnsettled() const { return front.SceneUnsettled(); }
  const char* RendererName() const { return shell.RendererName(); }
  int Gamepads() const { return shell.Gamepads(); }
  const WindowShell& Shell() const { return shell; }
  WindowShell& Shell() { return shell; }
  const Button* Focused() const { return front.Screens().Focused(); }

 private:
  const Options& options;
  WindowShell shell;
  AudioOut audio;  // before the front end, which plays through it
  FrontEnd front;
  FrameInput pending;
  bool quit = false;
  bool redraw = false;  // an event came in since the last drawn frame
  bool steadyPlay = false;  // start-up is over: the sounds are made (or there is no device)
};

}  // namespace Pellmora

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

  // The front end the window runs: what plays, the screens, the progress; tests reach it here.
  FrontEnd& Front() { return front; }
  const FrontEnd& Front() const { return front; }
  const AudioOut& Audio() const { return audio; }
  const char* RendererName() const { return shell.RendererName(); }
  int Gamepads() const { return shell.Gamepads(); }
  const WindowShell& Shell() const { return shell; }
  WindowShell& Shell() { return shell; }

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

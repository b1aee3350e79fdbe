#include "app/window/window_app.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/tools/stop_signals.h"
#include "app/window/http_board_link.h"
#include "app/window/icon.h"
#include "app/window/png_file.h"
#include "platform/files/output_file.h"

namespace Pellmora {

int RunWindow(const Options& options) {
  if (!options.window.iconPath.empty()) return WriteIcon(options);
  WindowApp app(options);
  if (int status = app.Open()) return status;
  return options.window.screenshotPath.empty() ? app.Run() : app.RunScreenshot();
}

WindowApp::WindowApp(const Options& options) : options(options), front(options, audio) {}

int WindowApp::Open() {
  // A bad scene or replay file is refused before any window opens.
  if (int status = front.Load()) return status;
  const bool screenshot = !options.window.screenshotPath.empty();
  if (!shell.StartVideo(screenshot) || !shell.OpenWindow(!screenshot)) return 1;
  FrontEnd::Platform platform;
  platform.canvas = &shell.GetCanvas();
  shell.GetCanvas().CountPixels(options.window.stats);
  platform.saveFolder = Progress::Folder(options.window.dataDir);
  // A screenshot is silent: it runs faster than real time and nobody listens.
  platform.soundOn = !screenshot && audio.Open();
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) platform.displayRate = mode.refresh_rate;
  platform.drawCap = screenshot ? 1 : options.window.fps;  // a screenshot draws each step as it stands
  platform.toggleFullScreen = [this] { shell.ToggleFullScreen(); };
  platform.fullScreen = [this] { return shell.FullScreen(); };
  platform.openBoard = [](const std::string& server) -> std::unique_ptr<HttpLink> {
    std::string why;
    const std::optional<ServerAddress> address = ParseServerAddress(server, why);
    if (!address) return nullptr;  // the save's check and the flag's refuse such an address first
    return std::make_unique<HttpBoardLink>(*address);
  };
  front.SetStage(shell.GetStage());
  front.Start(std::move(platform));
  // --mode alone plays that mode at once; a timed run or a screenshot presses it when it starts.
  if (options.modeGiven && options.frames == 0 && !screenshot && !front.Session().Replaying())
    front.Act(Choice::Mode{options.mode});
  return 0;
}

// --- the loop

void WindowApp::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

void WindowApp::HandleEvent(const SDL_Event& e) {
  shell.HandleDeviceEvent(e);
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    shell.Refit();
    front.SetStage(shell.GetStage());
  }
  GatherInput(e, shell.GetStage().width, shell.GetStage().height, pending, front.TypingName());
  redraw = true;  // a resize, an expose, a key: the picture may need to change
}

int WindowApp::Tick(double realSeconds) {
  FrameInput in = std::exchange(pending, {});
  // A replay is watched, not played: no input of the viewer's reaches it, so losing the focus (a second
  // window on a display without a window manager) loses nothing and it plays on. The keys still pause it.
  if (front.Session().Replaying()) in.suspend = false;
  if (in.quit) quit = true;
  if (in.fullScreenKey) shell.ToggleFullScreen();
  return front.Tick(in, realSeconds);
}

int WindowApp::Run() {
  const bool timed = options.frames > 0 && !front.Session().Replaying();
  if (timed) StartTimedRun();  // a timed run plays at once, for measurements
  double last = NowSeconds();
  double lastDraw = -1;
  bool drawn = false;
  // SIGHUP (the terminal closed) as SIGTERM and SIGINT: the window closes as the player closes it, the
  // progress saved and the recording written. SDL turns only the other two into a quit.
  StopSignals stop;
  while (!quit && !StopSignals::Caught()) {
    PumpEvents();
    double now = NowSeconds();
    if (timed) pending.suspend = false;  // a timed run is not watched: it never pauses itself
    int stepped = Tick(now - last);
    last = now;
    // A paused game is drawn again only when something happened: it costs nothing while left alone.
    if (front.DrawDue(now, lastDraw, stepped) || !drawn || redraw) {
      Draw();
      lastDraw = now;
      drawn = true;
      redraw = false;
    }
    if (timed && front.Session().GetRunner().FramesStepped() >= options.frames) break;
    if (front.Session().ReplayOver()) break;  // played to its end, or gone another way
    // Sleep until the next step is due, but wake for input at once.
    const bool still = front.Still();
    double wait = still ? 0.5 : front.Pacer().UntilNextStep();
    if (!still && front.Blends()) wait = std::min(wait, lastDraw + 1.0 / front.DrawRate() - NowSeconds());
    if (wait > 0.002) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000.0));
  }
  front.SaveProgress();
  if (options.window.stats) front.Stats().Print(shell.RendererName(), front.Pacer().LostSteps());
  return Finish();
}

int WindowApp::RunScreenshot() {
  // With --frames 0 the picture is the start screen, before any button is pressed.
  if (options.frames > 0 && !front.Session().Replaying()) front.Act(Choice::Mode{options.mode});
  front.SyncScreen();
  TapSchedule taps(options.tapAt, options.tapEvery);
  for (int64_t frame = 1; frame <= options.frames; ++frame) {
    PumpEvents();
    pending = {};  // the picture depends on the command line alone
    if (taps.TapsIn(frame)) front.Act(Choice::Dash{DashFrom::Tap});
    front.StepOnce();
    front.AddUiTime(front.Pacer().Step());
    front.SyncScreen();
    Draw();
  }
  SDL_Surface* frame = CaptureFrame();
  if (!frame) {
    std::fprintf(stderr, "pellmora: cannot read the frame back (%s)\n", SDL_GetError());
    return 1;
  }
  // Through a temporary and a rename, as every output: a picture is there whole or not at all.
  OutputFile out(options.window.screenshotPath);
  const ReadError pngWhy = out.Ok() ? WritePng(frame, out.TemporaryPath()) : ReadError{};
  SDL_FreeSurface(frame);
  if (!out.Ok() || pngWhy || !out.Commit()) {
    std::string why = !out.Error().empty() ? out.Error() : "cannot write " + options.window.screenshotPath + " (" + pngWhy.Message() + ")";
    std::fprintf(stderr, "pellmora: %s\n", why.c_str());
    return 1;
  }
  if (options.window.stats) front.Stats().Print(shell.RendererName(), front.Pacer().LostSteps());
  return Finish();
}

// --- drawing

void WindowApp::Draw() {
  if (front.SceneUnsettled()) return;
  const double t0 = NowSeconds();
  const Canvas::Counts drawn = shell.Present([this] {
    front.SetStage(shell.GetStage());  // as Present refitted it, if the output changed
    front.DrawContents();
  });
  front.Stats().NoteDraw(t0, NowSeconds(), drawn);
  // The sounds are made on a thread of their own as the first frames are drawn; the CPU per drawn
  // frame (--stats) counts from the first frame after them, so start-up stays out of it.
  if (!steadyPlay && (!audio.IsOpen() || audio.SoundsReady())) {
    front.Stats().NoteSteadyPlay();
    steadyPlay = true;
  }
  shell.StartGamepads();  // once the first frame is out
}

std::string WindowApp::DrawnWords() {
  Canvas& canvas = shell.GetCanvas();
  canvas.Reset();
  front.SetStage(shell.GetStage());
  front.DrawContents();
  std::string words(canvas.Texts());
  canvas.Reset();
  canvas.TakeCounts();  // not a frame shown: --stats leaves it out
  return words;
}

SDL_Surface* WindowApp::CaptureFrame() {
  return shell.Capture([this] {
    front.SetStage(shell.GetStage());
    front.DrawContents();
  });
}

}  // namespace Pellmora

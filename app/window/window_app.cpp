#include "app/window/window_app.h"

#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "app/game_scene.h"
#include "app/menu_layer.h"
#include "app/tools/replay.h"
#include "app/window/palette.h"
#include "gameplay/flow/game_manager.h"
#include "platform/services/character_store.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/sound_player.h"

namespace Pellmora {

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The mode a mode button starts, or -1.
int ModeOf(std::string_view button) {
  for (int m = 0; m < 3; ++m)
    if (button == ModeButton(m)) return m;
  return -1;
}

}  // namespace

int RunWindow(const Options& options) {
  WindowApp app(options);
  if (int status = app.Open()) return status;
  return options.window.screenshotPath.empty() ? app.Run() : app.RunScreenshot();
}

WindowApp::WindowApp(const Options& options) : options(options) { openedAt = static_cast<uint64_t>(Now() * 1e6); }

WindowApp::~WindowApp() {
  if (gameSubscribed) GameManager::GameStateChanged.Unsubscribe<&WindowApp::OnGameStateChanged>(this);
  if (subscribed) CharacterStore::Instance().CharacterChanged.Unsubscribe<&WindowApp::OnCharacterChanged>(this);
  demo.reset();
  SoundPlayer::Instance().SetBackend(nullptr);
  replay.reset();  // it plays through the runner
  runner.reset();  // the scene goes before the window it was drawn in
  painter.reset();
  canvas.reset();
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowApp::CreateRenderer(bool vsync) {
  // The accelerated renderer (OpenGL on most desktops) with vsync; the software one where there is none.
  Uint32 flags = SDL_RENDERER_ACCELERATED;
  if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  renderer = SDL_CreateRenderer(window, -1, flags);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return false;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name) rendererName = info.name;
  SDL_RenderSetLogicalSize(renderer, kLogicalWidth, kLogicalHeight);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  return true;
}

int WindowApp::OpenReplayFiles() {
  const ToolOptions& tools = options.tools;
  if (tools.recordPath.empty() && tools.replayPath.empty()) return 0;
  if (std::string clash = CheckToolOptions(tools); !clash.empty()) {
    std::fprintf(stderr, "pellmora: %s\n", clash.c_str());
    return 2;
  }
  std::optional<uint64_t> checksum = FileChecksum(options.scenePath);
  if (!checksum) {
    std::fprintf(stderr, "pellmora: cannot read the scene file %s\n", options.scenePath.c_str());
    return 2;
  }
  sceneChecksum = *checksum;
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

int WindowApp::Open() {
  scene = LoadGameScene(options.scenePath);
  if (!scene.scene) {
    std::fprintf(stderr, "pellmora: %s\n", scene.error.c_str());
    return 2;
  }
  // A bad replay file is refused before any window opens.
  if (int status = OpenReplayFiles()) return status;
  // Sharp on high-DPI screens: the window asks for the full pixel count and the logical size scales.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "pellmora: cannot open a window (%s); try --headless\n", SDL_GetError());
    return 1;
  }
  sdlStarted = true;
  const bool screenshot = !options.window.screenshotPath.empty();
  // With no display SDL falls back to a driver that shows nothing: a player would wait on a window that
  // never appears. Only a screenshot, or someone who asked for that driver by name, wants one.
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !screenshot && !std::getenv("SDL_VIDEODRIVER")) {
    std::fprintf(stderr, "pellmora: no display to show the window on (SDL's video driver is %s); set DISPLAY, "
                 "or try --headless\n", std::string(driver).c_str());
    return 1;
  }
  window = SDL_CreateWindow("Pellmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kLogicalWidth, kLogicalHeight,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window || !CreateRenderer(!screenshot)) {
    std::fprintf(stderr, "pellmora: cannot open a window (%s); try --headless\n", SDL_GetError());
    return 1;
  }
  SDL_SetWindowMinimumSize(window, 320, 180);

  if (auto folder = Progress::Folder(options.window.dataDir)) {
    progress.emplace(*folder);
    muted = progress->Load();
  }
  // A scripted picture shows the saved progress but never changes it; nor does a replay, whose coins and
  // points were won in another run.
  keepsProgress = !screenshot && !replayFile;
  // A screenshot is silent: it runs faster than real time and nobody listens.
  if (!screenshot && audio.Open()) soundBackend = &audio;
  SoundPlayer::Instance().SetBackend(soundBackend);
  audio.SetMuted(muted);

  canvas = std::make_unique<Canvas>();
  painter = std::make_unique<ScenePainter>(*scene.scene);
  // The saved pick needs the scene's roster; the demo's cube then wears it too.
  CharacterStore::Instance().SetCharacters(scene.scene->characters);
  if (progress) progress->ApplyCharacter();
  // A timed run and a replay play at once; otherwise the start screen shows, with the demo behind it.
  if (options.frames == 0 && !replayFile)
    demo = std::make_unique<TitleDemo>(*scene.scene, options.seed, options.dt.value_or(0.0f));
  else
    BuildGame(options.mode);
  pacer = FramePacer(demo ? demo->FrameTime() : runner->FrameTime());

  CharacterStore::Instance().CharacterChanged.Subscribe<&WindowApp::OnCharacterChanged>(this);
  subscribed = true;
  SyncScreen();
  return 0;
}

void WindowApp::BuildGame(int mode) {
  // The player plays with the services current when the window opened (the program's own, which the
  // progress fills; a test's fresh set), which are current again after every step of the demo.
  runner = std::make_unique<Runner>(*scene.scene, Services::Current());
  Engine& engine = runner->engine();
  engine.screenWidth = kLogicalWidth;  // the camera's view is the logical size, whatever the window's
  engine.screenHeight = kLogicalHeight;
  // --restart is the window's own restart action (StepGame), so that a recording holds it.
  if (replayFile) {
    replay.emplace(std::move(*replayFile), *runner);  // builds with the file's seed and build step
    replayFile.reset();
  } else {
    if (options.dt) runner->SetFrameTime(*options.dt);
    runner->Build(options.seed);
  }
  if (!options.tools.recordPath.empty()) {
    // The recording starts right after the build, as a headless replay starts: nothing has stepped yet.
    ReplayHeader header;
    header.seed = options.seed;
    header.mode = mode;
    header.sceneChecksum = sceneChecksum;
    header.buildDt = runner->FrameTime();
    recorder.emplace(header, engine);
  }
  sceneLoadSeen = engine.SceneLoads();
  pacer = FramePacer(runner->FrameTime());
  if (!gameSubscribed) {
    GameManager::GameStateChanged.Subscribe<&WindowApp::OnGameStateChanged>(this);
    gameSubscribed = true;
  }
  timers.Update(engine, *painter);
}

// --- the loop

void WindowApp::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

void WindowApp::HandleEvent(const SDL_Event& e) {
  GatherInput(e, kLogicalWidth, kLogicalHeight, pending);
  redraw = true;  // a resize, an expose, a key: the picture may need to change
}

int WindowApp::Tick(double realSeconds) {
  FrameInput in = pending;
  pending = {};
  uiTime += realSeconds > 0 && realSeconds < 1 ? realSeconds : 0;
  if (in.quit) quit = true;
  if (in.fullScreenKey) ToggleFullScreen();
  if (in.muteKey) SetMuted(!muted);
  if (in.background) SaveProgress();
  SyncScreen();
  if (in.suspend) {
    if (!paused) Pause();
    suspended = true;
  } else {
    UiContext ui = Context();
    if (paused)
      pauseScreen.Update(ui, in);
    else
      Screen(*activeScreen).Update(ui, in);
  }
  if (paused || resumedNow) {
    // The game goes on from where it stood: the time spent paused never turns into steps.
    resumedNow = false;
    pacer.Reset();
    return 0;
  }
  int n = pacer.Advance(realSeconds);
  for (int i = 0; i < n; ++i) StepOnce();
  SyncScreen();
  return n;
}

void WindowApp::StepOnce() {
  const double t0 = Now();
  if (demo)
    demo->Step();  // a tap on the start screen away from its buttons is no dash: nothing to hand on
  else
    StepGame();
  dashPending = spacePending = false;
  stepSeconds += Now() - t0;
  ++steps;
}

void WindowApp::StepGame() {
  if (replay) {
    replay->StepOne();  // the file's inputs; the player's taps are not the game's
  } else {
    // The frame as the replay driver applies it; its menu action was applied when it was taken (nothing
    // steps in between), so only the buttons are pressed here.
    uint8_t buttons = (dashPending ? ReplayFrame::kMouse : 0) | (spacePending ? ReplayFrame::kSpace : 0);
    ReplayFrame frame{runner->FrameTime(), buttons, menuSinceStep};
    menuSinceStep = MenuAction::None;
    if (recorder) recorder->Record(frame);
    ApplyReplayFrame(*runner, ReplayFrame{frame.dt, frame.buttons, MenuAction::None});
    runner->Step(false);
    if (recorder) recorder->AfterStep(runner->engine(), static_cast<uint32_t>(runner->FramesStepped()));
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
  timers.Update(runner->engine(), *painter);
}

void WindowApp::NoteMenuAction(MenuAction action) {
  // One action per step: each one moves to another screen (or reloads), whose buttons come a step later.
  menuSinceStep = action;
}

int WindowApp::Finish() {
  int status = 0;
  if (recorder) {
    std::string error;
    if (!recorder->Save(options.tools.recordPath, error)) {
      std::fprintf(stderr, "pellmora: %s\n", error.c_str());
      status = 2;
    }
  }
  if (replay) {
    const ReplayReader& r = replay->Reader();
    if (replay->WentAnotherWay()) {
      replay->ReportMismatch(options.tools.replayPath);
      status = 1;
    }
    std::printf("%s hashes_checked=%u\n", runner->Summary().Line().c_str(), r.HashesChecked());
  }
  return status;
}

int WindowApp::Run() {
  const bool timed = options.frames > 0 && !replay;
  if (timed) PressModeButton(ModeButton(options.mode));  // a timed run plays at once, for measurements
  TapSchedule taps(options.tapAt, options.tapEvery);
  double last = Now();
  bool drawn = false;
  while (!quit) {
    PumpEvents();
    double now = Now();
    if (timed) {
      pending.suspend = false;  // a timed run is not watched: it never pauses itself
      if (taps.TapsIn(runner->FramesStepped() + 1)) dashPending = true;
    }
    int stepped = Tick(now - last);
    last = now;
    // A paused game is drawn again only when something happened: it costs nothing while left alone.
    if (stepped > 0 || !drawn || redraw) {
      Draw();
      drawn = true;
      redraw = false;
    }
    if (timed && runner->FramesStepped() >= options.frames) break;
    if (ReplayOver()) break;  // played to its end, or gone another way
    // Sleep until the next step is due, but wake for input at once.
    double wait = paused ? 0.5 : pacer.UntilNextStep();
    if (wait > 0.002) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000.0));
  }
  SaveProgress();
  if (options.window.stats) PrintStats();
  return Finish();
}

int WindowApp::RunScreenshot() {
  // With --frames 0 the picture is the start screen, before any button is pressed.
  if (options.frames > 0 && !replay) PressModeButton(ModeButton(options.mode));
  SyncScreen();
  TapSchedule taps(options.tapAt, options.tapEvery);
  for (int64_t frame = 1; frame <= options.frames; ++frame) {
    PumpEvents();
    pending = {};  // the picture depends on the command line alone
    dashPending = taps.TapsIn(frame);
    StepOnce();
    uiTime += pacer.Step();
    SyncScreen();
    Draw();
  }
  SDL_Surface* frame = CaptureFrame();
  if (!frame) {
    std::fprintf(stderr, "pellmora: cannot read the frame back (%s)\n", SDL_GetError());
    return 1;
  }
  int ok = IMG_SavePNG(frame, options.window.screenshotPath.c_str());
  SDL_FreeSurface(frame);
  if (ok != 0) {
    std::fprintf(stderr, "pellmora: cannot write %s (%s)\n", options.window.screenshotPath.c_str(), IMG_GetError());
    return 1;
  }
  if (options.window.stats) PrintStats();
  return Finish();
}

// --- screens

WindowApp::ScreenId WindowApp::MenuScreen() {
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

ScreenUnit& WindowApp::Screen(ScreenId id) {
  switch (id) {
    case ScreenId::Start:
      return startScreen;
    case ScreenId::GameOver:
      return gameOverScreen;
    case ScreenId::InGame:
      break;
  }
  return inGameScreen;
}

void WindowApp::SyncScreen() {
  ScreenId id = MenuScreen();
  if (activeScreen == id) return;
  UiContext ui = Context();
  if (activeScreen) Screen(*activeScreen).Unload();  // the old one goes before the new one comes
  activeScreen = id;
  Screen(id).Init(ui);
}

UiContext WindowApp::Context() {
  return UiContext{*canvas, *this, runner ? runner->Menu() : nullptr, *painter, timers, static_cast<float>(kLogicalWidth),
                   static_cast<float>(kLogicalHeight), static_cast<float>(uiTime)};
}

std::optional<Pt> WindowApp::ButtonCentre(std::string_view name) const {
  if (!activeScreen || paused) return std::nullopt;
  const ScreenUnit& s = const_cast<WindowApp*>(this)->Screen(*activeScreen);
  const Button* b = s.FindButton(name);
  if (!b) return std::nullopt;
  return b->Centre();
}

// --- UiHost

void WindowApp::PressModeButton(std::string_view name) {
  const int mode = ModeOf(name);
  if (replay || mode < 0) return;  // a replay plays its own presses
  if (!demo && menuSinceStep != MenuAction::None) {
    modePressAfterStep = mode;  // the last press wins, one step later
    return;
  }
  // On the game-over screen the last press wins, also while the reload that an earlier press or RESTART
  // asked for is on its way: each press sets the mode that the new scene plays.
  if (demo) {
    // The demo's scene goes first: one scene at a time. The player's run then starts from a new runner,
    // as a headless run with the same seed does.
    demo.reset();
    BuildGame(mode);
  }
  MenuLayer* menu = runner->Menu();
  bool restarts = menu && menu->CurrentScreen() == MenuLayer::Screen::GameOver;
  runner->PressButton(name);
  NoteMenuAction(static_cast<MenuAction>(static_cast<int>(MenuAction::StartMode0) + mode));
  if (restarts) restartAsked = true;
}

void WindowApp::Restart() {
  if (restartAsked || replay || !runner) return;
  if (MenuLayer* menu = runner->Menu()) {
    restartAsked = true;
    menu->RestartAction();
    NoteMenuAction(MenuAction::Restart);
  }
}

void WindowApp::Dash(bool space) {
  (space ? spacePending : dashPending) = true;
  ++dashTaps;
}

void WindowApp::Pause() {
  if (paused) return;
  paused = true;
  audio.SetPaused(true);
  UiContext ui = Context();
  pauseScreen.Init(ui);
}

void WindowApp::Resume() {
  if (!paused) return;
  paused = false;
  suspended = false;
  resumedNow = true;
  pauseScreen.Unload();
  pacer.Reset();
  audio.SetPaused(false);
}

void WindowApp::PickCharacter(int index) { CharacterStore::Instance().Pick(index); }

void WindowApp::GiftCoins(int coins) {
  CoinWallet::Instance().AddCoins(coins);
  SaveProgress();
}

void WindowApp::SetMuted(bool m) {
  muted = m;
  audio.SetMuted(m);
  SaveProgress();
}

void WindowApp::ToggleFullScreen() {
  fullScreen = !fullScreen;
  if (SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) fullScreen = !fullScreen;
}

void WindowApp::SaveProgress() {
  if (progress && keepsProgress) progress->Save(muted);
}

void WindowApp::OnGameStateChanged(GameState newState, GameState /*oldState*/) {
  if (newState == GameState::GameOver) SaveProgress();  // a run ended: its coins and best score are kept
}

void WindowApp::OnCharacterChanged() { SaveProgress(); }

// --- drawing

void WindowApp::DrawContents() {
  const Engine& shown = ShownEngine();
  View view = View::Of(shown, static_cast<float>(kLogicalWidth), static_cast<float>(kLogicalHeight));
  view.fillsTarget = !Letterboxed();
  painter->Draw(*canvas, shown, view, static_cast<float>(uiTime));
  UiContext ui = Context();
  Screen(*activeScreen).Draw(ui);
  if (paused) pauseScreen.Draw(ui);
  batches += SubmitDrawList(renderer, canvas->List());
  canvas->Reset();
}

// Whether the logical picture leaves bars on the render target (the window, or a capture texture).
bool WindowApp::Letterboxed() const {
  int w = 0, h = 0;
  return SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || int64_t{w} * kLogicalHeight != int64_t{h} * kLogicalWidth;
}

void WindowApp::Draw() {
  const double t0 = Now();
  // The letterbox bars, when the window's shape leaves any: otherwise the sky's own clear covers every
  // pixel and a black one would fill the screen once more for nothing.
  if (Letterboxed()) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  DrawContents();
  SDL_RenderPresent(renderer);
  const double t1 = Now();
  drawSeconds += t1 - t0;
  ++draws;
  if (firstFrameMs < 0) firstFrameMs = t1 * 1000.0 - static_cast<double>(openedAt) / 1000.0;
}

SDL_Surface* WindowApp::CaptureFrame() {
  SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kLogicalWidth,
                                          kLogicalHeight);
  if (!target) {
    // A renderer without render targets: read the window itself, at its own pixel size.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return nullptr;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    DrawContents();
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
      SDL_FreeSurface(shot);
      return nullptr;
    }
    return shot;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kLogicalWidth, kLogicalHeight, 32, SDL_PIXELFORMAT_RGBA32);
  bool ok = surface && SDL_SetRenderTarget(renderer, target) == 0;
  if (ok) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    DrawContents();
    ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
    SDL_SetRenderTarget(renderer, nullptr);
  }
  SDL_DestroyTexture(target);
  if (!ok && surface) {
    SDL_FreeSurface(surface);
    surface = nullptr;
  }
  return surface;
}

void WindowApp::PrintStats() const {
  std::printf(
      "window: renderer=%s first_frame_ms=%.1f frames=%lld draws=%lld step_us=%.1f draw_us=%.1f batches=%.1f\n",
      rendererName, firstFrameMs, static_cast<long long>(steps), static_cast<long long>(draws),
      steps ? stepSeconds / static_cast<double>(steps) * 1e6 : 0.0,
      draws ? drawSeconds / static_cast<double>(draws) * 1e6 : 0.0,
      draws ? static_cast<double>(batches) / static_cast<double>(draws) : 0.0);
}

}  // namespace Pellmora

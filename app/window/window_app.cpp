#include "app/window/window_app.h"

#include <SDL_image.h>

#include <chrono>
#include <cstdio>

#include "app/game_scene.h"
#include "app/menu_layer.h"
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

}  // namespace

int RunWindow(const Options& options) {
  WindowApp app(options);
  if (int status = app.Open()) return status;
  return options.window.screenshotPath.empty() ? app.Run() : app.RunScreenshot();
}

WindowApp::WindowApp(const Options& options) : options(options) { openedAt = static_cast<uint64_t>(Now() * 1e6); }

WindowApp::~WindowApp() {
  if (subscribed) {
    GameManager::GameStateChanged.Unsubscribe<&WindowApp::OnGameStateChanged>(this);
    CharacterStore::Instance().CharacterChanged.Unsubscribe<&WindowApp::OnCharacterChanged>(this);
  }
  SoundPlayer::Instance().SetBackend(nullptr);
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

int WindowApp::Open() {
  scene = LoadGameScene(options.scenePath);
  if (!scene.scene) {
    std::fprintf(stderr, "pellmora: %s\n", scene.error.c_str());
    return 2;
  }
  // Sharp on high-DPI screens: the window asks for the full pixel count and the logical size scales.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "pellmora: cannot open a window (%s); try --headless\n", SDL_GetError());
    return 1;
  }
  sdlStarted = true;
  const bool screenshot = !options.window.screenshotPath.empty();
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
  keepsProgress = !screenshot;  // a scripted picture shows the saved progress but never changes it
  // A screenshot is silent: it runs faster than real time and nobody listens.
  if (!screenshot && audio.Open()) SoundPlayer::Instance().SetBackend(&audio);
  audio.SetMuted(muted);

  runner = std::make_unique<Runner>(*scene.scene);
  Engine& engine = runner->engine();
  engine.screenWidth = kLogicalWidth;  // the camera's view is the logical size, whatever the window's
  engine.screenHeight = kLogicalHeight;
  if (options.dt) runner->SetFrameTime(*options.dt);
  runner->RestartOnGameOver(options.restart);
  runner->Build(options.seed);
  if (progress) progress->ApplyCharacter();
  pacer = FramePacer(runner->FrameTime());
  sceneLoadSeen = engine.SceneLoads();

  GameManager::GameStateChanged.Subscribe<&WindowApp::OnGameStateChanged>(this);
  CharacterStore::Instance().CharacterChanged.Subscribe<&WindowApp::OnCharacterChanged>(this);
  subscribed = true;

  canvas = std::make_unique<Canvas>(renderer);
  painter = std::make_unique<ScenePainter>(*scene.scene);
  timers.Update(engine, *painter);
  SyncScreen();
  return 0;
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
  if (spacePending) runner->engine().input.PressKey(KeyCode::Space);
  runner->Step(dashPending);
  dashPending = spacePending = false;
  if (sceneLoadSeen != runner->engine().SceneLoads()) {
    sceneLoadSeen = runner->engine().SceneLoads();
    restartAsked = false;
  }
  timers.Update(runner->engine(), *painter);
  stepSeconds += Now() - t0;
  ++steps;
}

int WindowApp::Run() {
  const bool timed = options.frames > 0;
  if (timed) runner->PressButton(ModeButton(options.mode));  // a timed run plays at once, for measurements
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
    // Sleep until the next step is due, but wake for input at once.
    double wait = paused ? 0.5 : pacer.UntilNextStep();
    if (wait > 0.002) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000.0));
  }
  SaveProgress();
  if (options.window.stats) PrintStats();
  return 0;
}

int WindowApp::RunScreenshot() {
  // With --frames 0 the picture is the start screen, before any button is pressed.
  if (options.frames > 0) runner->PressButton(ModeButton(options.mode));
  SyncScreen();
  TapSchedule taps(options.tapAt, options.tapEvery);
  for (int64_t frame = 1; frame <= options.frames; ++frame) {
    PumpEvents();
    pending = {};  // the picture depends on the command line alone
    dashPending = taps.TapsIn(frame);
    StepOnce();
    uiTime += runner->FrameTime();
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
  return 0;
}

// --- screens

WindowApp::ScreenId WindowApp::MenuScreen() {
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
  return UiContext{*canvas, *this, runner->Menu(), *painter, timers, static_cast<float>(kLogicalWidth),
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
  if (restartAsked) return;  // the scene is already on its way out
  MenuLayer* menu = runner->Menu();
  bool restarts = menu && menu->CurrentScreen() == MenuLayer::Screen::GameOver;
  runner->PressButton(name);
  if (restarts) restartAsked = true;
}

void WindowApp::Restart() {
  if (restartAsked) return;
  if (MenuLayer* menu = runner->Menu()) {
    restartAsked = true;
    menu->RestartAction();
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
  View view = View::Of(runner->engine(), static_cast<float>(kLogicalWidth), static_cast<float>(kLogicalHeight));
  painter->Draw(*canvas, runner->engine(), view, static_cast<float>(uiTime));
  UiContext ui = Context();
  Screen(*activeScreen).Draw(ui);
  if (paused) pauseScreen.Draw(ui);
  canvas->Flush();
}

void WindowApp::Draw() {
  const double t0 = Now();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);  // the letterbox bars
  SDL_RenderClear(renderer);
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
  std::printf("window: renderer=%s first_frame_ms=%.1f frames=%lld draws=%lld step_us=%.1f draw_us=%.1f\n",
              rendererName, firstFrameMs, static_cast<long long>(steps), static_cast<long long>(draws),
              steps ? stepSeconds / static_cast<double>(steps) * 1e6 : 0.0,
              draws ? drawSeconds / static_cast<double>(draws) * 1e6 : 0.0);
}

}  // namespace Pellmora

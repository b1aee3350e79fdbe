#include "app/web/web_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <utility>

#include "app/game_scene.h"
#include "app/menu_layer.h"
#include "app/tools/replay_driver.h"
#include "app/web/letterbox.h"
#include "app/web/web_storage.h"
#include "gameplay/flow/game_manager.h"
#include "platform/services/character_store.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"
#include "platform/services/sound_player.h"

namespace Pellmora {

namespace {

constexpr const char* kCanvas = "#canvas";

int ModeOf(std::string_view button) {
  for (int m = 0; m < 3; ++m)
    if (button == ModeButton(m)) return m;
  return -1;
}

// The canvas's drawing buffer follows its CSS size times the device's pixel ratio.
void FitCanvas(int& width, int& height) {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  const double ratio = emscripten_get_device_pixel_ratio();
  width = static_cast<int>(cssW * ratio + 0.5);
  height = static_cast<int>(cssH * ratio + 0.5);
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  if (w != width || h != height) emscripten_set_canvas_element_size(kCanvas, width, height);
}

// What the page's test reads: the screen, the counters, and where the mode buttons are in CSS pixels.
EM_JS(void, PublishState, (int screen, int score, int coins, int mode, double frames, double firstFrameMs,
                           const float* buttons), {
  const at = (i) => HEAPF32[(buttons >> 2) + i];
  window.pellmora = {screen : ['start', 'playing', 'gameover'][screen], score : score, coins : coins, mode : mode,
                     frames : frames, firstFrameMs : firstFrameMs,
                     modeButtons : [0, 1, 2].map(m => at(2 * m) < 0 ? null : {x : at(2 * m), y : at(2 * m + 1)}),
                     giftButton : at(6) < 0 ? null : {x : at(6), y : at(7)}};
});

// Browsers grant full screen only inside a key's or tap's handler, so the key handler calls this itself.
void ToggleFullScreen() {
  EmscriptenFullscreenChangeEvent status{};
  if (emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen) {
    emscripten_exit_fullscreen();
    return;
  }
  EmscriptenFullscreenStrategy strategy{};
  strategy.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_STRETCH;
  strategy.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_HIDEF;
  strategy.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
  emscripten_request_fullscreen_strategy(kCanvas, EM_TRUE, &strategy);
}

EM_BOOL OnMouse(int, const EmscriptenMouseEvent* e, void* app) {
  auto* a = static_cast<WebApp*>(app);
  a->StartAudio();
  a->Tap(static_cast<float>(e->targetX), static_cast<float>(e->targetY));
  return EM_TRUE;
}

// One touch is one tap: the first new finger of the event, and no mouse copy, scroll or zoom follows.
EM_BOOL OnTouch(int, const EmscriptenTouchEvent* e, void* app) {
  auto* a = static_cast<WebApp*>(app);
  a->StartAudio();
  for (int i = 0; i < e->numTouches; ++i)
    if (e->touches[i].isChanged) {
      a->Tap(static_cast<float>(e->touches[i].targetX), static_cast<float>(e->touches[i].targetY));
      break;
    }
  return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* app) {
  auto* a = static_cast<WebApp*>(app);
  if (e->repeat) return EM_TRUE;
  a->StartAudio();
  FrameInput& in = a->Pending();
  const std::string_view code = e->code;
  if (code == "Space") in.space = true;
  else if (code == "Escape" || code == "KeyP") in.pauseKey = true;
  else if (code == "KeyM") in.muteKey = true;
  else if (code == "F11" || code == "KeyF") ToggleFullScreen();
  else if (code == "Enter" || code == "NumpadEnter" || code == "KeyR") in.restartKey = true;
  else if (code == "ArrowLeft") in.pickStep = -1;
  else if (code == "ArrowRight") in.pickStep = 1;
  else if (code == "Digit1" || code == "Digit2" || code == "Digit3") in.modeKey = code[5] - '1';
  else return EM_FALSE;  // the browser's own keys (reload, tabs) stay the browser's
  return EM_TRUE;
}

EM_BOOL OnHidden(int, const EmscriptenVisibilityChangeEvent* e, void* app) {
  if (e->hidden) {
    static_cast<WebApp*>(app)->Pending().suspend = true;
    static_cast<WebApp*>(app)->Pending().background = true;
  }
  return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* app) {
  static_cast<WebApp*>(app)->Pending().suspend = true;
  return EM_FALSE;
}

EM_BOOL OnAnimationFrame(double nowMs, void* app) {
  static_cast<WebApp*>(app)->Frame(nowMs);
  return EM_TRUE;
}

}  // namespace

WebApp::~WebApp() {
  if (gameSubscribed) GameManager::GameStateChanged.Unsubscribe<&WebApp::OnGameStateChanged>(this);
  if (subscribed) CharacterStore::Instance().CharacterChanged.Unsubscribe<&WebApp::OnCharacterChanged>(this);
  SoundPlayer::Instance().SetBackend(nullptr);
}

int WebApp::Open() {
  scene = LoadGameScene(kDefaultScenePath);
  if (!scene.scene) {
    std::fprintf(stderr, "pellmora: %s\n", scene.error.c_str());
    return 2;
  }
  if (!gl.Open(kCanvas, kLogicalWidth, kLogicalHeight)) {
    std::fprintf(stderr, "pellmora: this browser gives the page no WebGL\n");
    return 2;
  }
  RestoreSaveFolder();
  progress.emplace(kWebSaveFolder);
  muted = progress->Load();
  SoundPlayer::Instance().SetBackend(&audio);
  audio.SetMuted(muted);
  painter = std::make_unique<ScenePainter>(*scene.scene);
  // The saved pick needs the scene's roster; the demo's cube then wears it too.
  CharacterStore::Instance().SetCharacters(scene.scene->characters);
  progress->ApplyCharacter();
  demo = std::make_unique<TitleDemo>(*scene.scene, 1, 0.0f);
  pacer = FramePacer(demo->FrameTime());
  CharacterStore::Instance().CharacterChanged.Subscribe<&WebApp::OnCharacterChanged>(this);
  subscribed = true;
  SyncScreen();

  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnHidden);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlur);
  emscripten_request_animation_frame_loop(OnAnimationFrame, this);
  return 0;
}

void WebApp::Tap(float cssX, float cssY) {
  if (pending.tap) return;  // the first tap of the frame is the one that counts
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  const Letterbox box = Letterbox::Fit(static_cast<float>(cssW), static_cast<float>(cssH), kLogicalWidth, kLogicalHeight);
  pending.tap = true;
  box.ToLogical(cssX, cssY, pending.tapAt.x, pending.tapAt.y);
}

void WebApp::BuildGame() {
  runner = std::make_unique<Runner>(*scene.scene, Services::Current());
  Engine& engine = runner->engine();
  engine.screenWidth = kLogicalWidth;
  engine.screenHeight = kLogicalHeight;
  runner->Build(1);
  sceneLoadSeen = engine.SceneLoads();
  pacer = FramePacer(runner->FrameTime());
  if (!gameSubscribed) {
    GameManager::GameStateChanged.Subscribe<&WebApp::OnGameStateChanged>(this);
    gameSubscribed = true;
  }
  timers.Update(engine, *painter);
}

void WebApp::Frame(double nowMs) {
  const double realSeconds = lastMs < 0 ? 0 : (nowMs - lastMs) / 1000.0;
  lastMs = nowMs;
  FrameInput in = std::exchange(pending, {});
  uiTime += realSeconds > 0 && realSeconds < 1 ? realSeconds : 0;
  if (in.muteKey) {
    muted = !muted;
    audio.SetMuted(muted);
    SaveProgress();
  }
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
    resumedNow = false;
    pacer.Reset();
  } else {
    const int n = pacer.Advance(realSeconds);
    for (int i = 0; i < n; ++i) StepOnce();
  }
  SyncScreen();
  Draw();
  if (firstFrameMs < 0) firstFrameMs = nowMs;
  ++frames;
  Publish();
}

void WebApp::StepOnce() {
  if (demo) {
    demo->Step();
  } else {
    uint8_t buttons = (dashPending ? ReplayFrame::kMouse : 0) | (spacePending ? ReplayFrame::kSpace : 0);
    ApplyReplayFrame(*runner, ReplayFrame{runner->FrameTime(), buttons, MenuAction::None});
    runner->Step(false);
    menuActed = false;
    if (sceneLoadSeen != runner->engine().SceneLoads()) {
      sceneLoadSeen = runner->engine().SceneLoads();
      restartAsked = false;
      modePressAfterStep = -1;
    }
    if (modePressAfterStep >= 0) {
      const int mode = std::exchange(modePressAfterStep, -1);
      MenuLayer* menu = runner->Menu();
      if (menu && menu->CurrentScreen() == MenuLayer::Screen::GameOver) PressModeButton(ModeButton(mode));
    }
    timers.Update(runner->engine(), *painter);
  }
  dashPending = spacePending = false;
}

void WebApp::Draw() {
  int width = 0, height = 0;
  FitCanvas(width, height);
  const Engine& shown = demo ? demo->GetEngine() : runner->engine();
  View view = View::Of(shown, static_cast<float>(kLogicalWidth), static_cast<float>(kLogicalHeight));
  view.fillsTarget = false;  // the WebGL back end keeps every clear inside the picture's box
  painter->Draw(canvas, shown, view, static_cast<float>(uiTime));
  UiContext ui = Context();
  Screen(*activeScreen).Draw(ui);
  if (paused) pauseScreen.Draw(ui);
  drawCalls += gl.Submit(canvas.List(), width, height);
  canvas.Reset();
}

void WebApp::Publish() {
  const int screen = activeScreen == ScreenId::InGame ? 1 : activeScreen == ScreenId::GameOver ? 2 : 0;
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  const Letterbox box = Letterbox::Fit(static_cast<float>(cssW), static_cast<float>(cssH), kLogicalWidth, kLogicalHeight);
  float buttons[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  for (int m = 0; m < 4; ++m) {
    const std::string_view name = m < 3 ? std::string_view(ModeButton(m)) : "ExtraCoinBtn1";
    const Button* b = paused ? nullptr : Screen(*activeScreen).FindButton(name);
    if (!b || !b->shown) continue;
    const Pt c = b->Centre();
    buttons[2 * m] = box.x + c.x * box.scale;
    buttons[2 * m + 1] = box.y + c.y * box.scale;
  }
  PublishState(screen, static_cast<int>(ScoreKeeper::Instance().Current()),
               static_cast<int>(CoinWallet::Instance().Total()), static_cast<int>(GameManager::gameMode), static_cast<double>(frames),
               firstFrameMs, buttons);
}

WebApp::ScreenId WebApp::MenuScreen() {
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

ScreenUnit& WebApp::Screen(ScreenId id) {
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

void WebApp::SyncScreen() {
  ScreenId id = MenuScreen();
  if (activeScreen == id) return;
  UiContext ui = Context();
  if (activeScreen) Screen(*activeScreen).Unload();
  activeScreen = id;
  Screen(id).Init(ui);
}

UiContext WebApp::Context() {
  return UiContext{canvas, *this, runner ? runner->Menu() : nullptr, *painter, timers, static_cast<float>(kLogicalWidth),
                   static_cast<float>(kLogicalHeight), static_cast<float>(uiTime)};
}

void WebApp::PressModeButton(std::string_view name) {
  const int mode = ModeOf(name);
  if (mode < 0) return;
  if (!demo && menuActed) {
    modePressAfterStep = mode;  // one menu action a step, as on the desktop: the last press wins
    return;
  }
  if (demo) {
    demo.reset();  // one scene at a time
    BuildGame();
  }
  MenuLayer* menu = runner->Menu();
  bool restarts = menu && menu->CurrentScreen() == MenuLayer::Screen::GameOver;
  runner->PressButton(name);
  menuActed = true;
  if (restarts) restartAsked = true;
}

void WebApp::Restart() {
  if (restartAsked || !runner) return;
  if (MenuLayer* menu = runner->Menu()) {
    restartAsked = true;
    menu->RestartAction();
    menuActed = true;
  }
}

void WebApp::Dash(bool space) { (space ? spacePending : dashPending) = true; }

void WebApp::Pause() {
  if (paused) return;
  paused = true;
  audio.SetPaused(true);
  UiContext ui = Context();
  pauseScreen.Init(ui);
}

void WebApp::Resume() {
  if (!paused) return;
  paused = false;
  suspended = false;
  resumedNow = true;
  pauseScreen.Unload();
  pacer.Reset();
  audio.SetPaused(false);
}

void WebApp::PickCharacter(int index) { CharacterStore::Instance().Pick(index); }

void WebApp::GiftCoins(int coins) {
  CoinWallet::Instance().AddCoins(coins);
  SaveProgress();
}

void WebApp::SaveProgress() {
  if (progress && progress->Save(muted)) KeepSaveFolder();
}

void WebApp::OnGameStateChanged(GameState newState, GameState) {
  if (newState == GameState::GameOver) SaveProgress();
}

void WebApp::OnCharacterChanged() { SaveProgress(); }

}  // namespace Pellmora

#include "app/web/web_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/run/game_scene.h"
#include "gameplay/player/player_controller.h"
#include "platform/engine/camera.h"
#include "app/run/menu_layer.h"
#include "app/web/letterbox.h"
#include "app/web/web_storage.h"
#include "gameplay/flow/game_manager.h"
#include "app/front/character_shop.h"
#include "gameplay/flow/game_tags.h"
#include "platform/services/character_store.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"
#include "platform/services/sound_player.h"

namespace Pellmora {

namespace {

constexpr const char* kCanvas = "#canvas";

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
                           const float* buttons, double dashes), {
  const at = (i) => HEAPF32[(buttons >> 2) + i];
  window.pellmora = {screen : ['start', 'playing', 'gameover'][screen], score : score, coins : coins, mode : mode,
                     frames : frames, firstFrameMs : firstFrameMs, dashes : dashes,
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
  } else {
    static_cast<WebApp*>(app)->Pending().comeBack = true;
  }
  return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* app) {
  static_cast<WebApp*>(app)->Pending().suspend = true;
  return EM_FALSE;
}

EM_BOOL OnFocus(int, const EmscriptenFocusEvent*, void* app) {
  static_cast<WebApp*>(app)->Pending().comeBack = true;
  return EM_FALSE;
}

EM_BOOL OnAnimationFrame(double nowMs, void* app) {
  static_cast<WebApp*>(app)->Frame(nowMs);
  return EM_TRUE;
}

}  // namespace

WebApp::WebApp() : session(options) { options.scenePath = kDefaultScenePath; }

WebApp::~WebApp() {
  GameManager::GameStateChanged.Unsubscribe<&WebApp::OnGameStateChanged>(this);
  PlayerController::PlayerDied.Unsubscribe<&WebApp::OnPlayerDied>(this);
  if (subscribed) CharacterStore::Instance().CharacterChanged.Unsubscribe<&WebApp::OnCharacterChanged>(this);
  SoundPlayer::Instance().SetBackend(nullptr);
}

int WebApp::Open() {
  if (int status = session.Load()) return status;
  if (!gl.Open(kCanvas, kLogicalWidth, kLogicalHeight)) {
    std::fprintf(stderr, "pellmora: this browser gives the page no WebGL\n");
    return 2;
  }
  RestoreSaveFolder();
  progress.emplace(kWebSaveFolder);
  extras = progress->Load();
  SoundPlayer::Instance().SetBackend(&audio);
  audio.SetMuted(extras.muted);
  audio.SetVolumes(extras.musicVolume, extras.effectsVolume);
  painter = std::make_unique<ScenePainter>(session.Scene());
  death = std::make_unique<DeathShow>(session.Scene());
  // The saved pick needs the scene's roster; the demo's cube then wears it too.
  CharacterStore::Instance().SetCharacters(session.Scene().characters);
  progress->ApplyCharacter();
  session.Start(&audio);
  pacer = FramePacer(session.FrameTime());

  GameManager::GameStateChanged.Subscribe<&WebApp::OnGameStateChanged>(this);
  PlayerController::PlayerDied.Subscribe<&WebApp::OnPlayerDied>(this);
  CharacterStore::Instance().CharacterChanged.Subscribe<&WebApp::OnCharacterChanged>(this);
  subscribed = true;
  SyncScreen();

  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnHidden);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlur);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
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

// As the desktop's tick: the input, then as many fixed steps as the real time since the last frame holds.
void WebApp::Frame(double nowMs) {
  const double realSeconds = lastMs < 0 ? 0 : (nowMs - lastMs) / 1000.0;
  lastMs = nowMs;
  FrameInput in = std::exchange(pending, {});
  uiTime += realSeconds > 0 && realSeconds < 1 ? realSeconds : 0;
  if (in.muteKey) SetMuted(!extras.muted);
  if (in.background) SaveProgress();
  SyncScreen();
  if (frozen && (in.Any() || in.comeBack)) {
    frozen = false;
    audio.SetPaused(false);
  }
  if (in.suspend) {
    // Only a run in play has a pause screen; elsewhere the page just stops until it is back.
    if (screens.Active() == ScreenId::InGame) {
      Pause();
      screens.Suspend();
    } else {
      frozen = true;
      audio.SetPaused(true);
    }
  } else {
    UiContext ui = Context();
    screens.Update(ui, in);
    if (pacer.Step() != session.FrameTime()) pacer = FramePacer(session.FrameTime());
    if (session.HasGame()) timers.Update(session.GetRunner().engine(), *painter);
  }
  if (screens.Paused() || resumedNow || frozen) {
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
  session.Step();
  if (session.HasGame()) {
    const int mode = static_cast<int>(GameManager::gameMode);
    if (ScoreKeeper::Instance().Current() > 0 && !extras.ScoredIn(mode)) extras.scoredModes |= 1u << mode;
    timers.Update(session.GetRunner().engine(), *painter);
    const GameObject* cube = session.GetRunner().engine().FindWithTag(Tags::Player);
    const PlayerController* pc = cube ? cube->GetComponent<PlayerController>() : nullptr;
    if (death->Showing() && pc && !pc->IsDie()) death->Clear();
  }
  const Engine& shown = session.ShownEngine();
  if (&shown != loadSeenIn || shown.SceneLoads() != loadSeen) {
    unsettledFrame = &shown == loadSeenIn ? shown.FrameCount() : -1;
    loadSeenIn = &shown;
    loadSeen = shown.SceneLoads();
  }
}

bool WebApp::SceneUnsettled() const {
  const Engine& shown = session.ShownEngine();
  return &shown == loadSeenIn && shown.SceneLoads() == loadSeen && shown.FrameCount() == unsettledFrame;
}

void WebApp::Draw() {
  if (SceneUnsettled()) return;  // the last picture stays, as on the desktop
  int width = 0, height = 0;
  FitCanvas(width, height);
  const Engine& shown = session.ShownEngine();
  View view = View::Of(shown, static_cast<float>(kLogicalWidth), static_cast<float>(kLogicalHeight));
  if (const Camera* cam = shown.MainCamera()) {
    const Vector3 c = painter->PositionOf(cam->gameObject());
    view.centreX = c.x;
    view.centreY = c.y;
  }
  view.fillsTarget = false;  // the WebGL back end keeps every clear inside the picture's box
  const float now = static_cast<float>(uiTime);
  const Pt shake = death->Shake(now);
  view.centreX -= shake.x / view.pixelsPerUnit;
  view.centreY += shake.y / view.pixelsPerUnit;
  painter->Draw(canvas, shown, view, now);
  if (session.HasGame()) death->DrawOverScene(canvas, shown, view, *painter, now);
  UiContext ui = Context();
  screens.Draw(ui);
  death->DrawFlash(canvas, static_cast<float>(kLogicalWidth), static_cast<float>(kLogicalHeight), now);
  drawCalls += gl.Submit(canvas.List(), width, height);
  canvas.Reset();
}

void WebApp::Publish() {
  const ScreenId active = screens.Active();
  const int screen = active == ScreenId::InGame ? 1 : active == ScreenId::GameOver ? 2 : 0;
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  const Letterbox box = Letterbox::Fit(static_cast<float>(cssW), static_cast<float>(cssH), kLogicalWidth, kLogicalHeight);
  float buttons[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  for (int m = 0; m < 4; ++m) {
    const std::string_view name = m < 3 ? std::string_view(ModeButton(m)) : "ExtraCoinBtn1";
    const Button* b = screens.Paused() ? nullptr : screens.FindButton(name);
    if (!b || !b->shown) continue;
    const Pt c = b->Centre();
    buttons[2 * m] = box.x + c.x * box.scale;
    buttons[2 * m + 1] = box.y + c.y * box.scale;
  }
  PublishState(screen, static_cast<int>(ScoreKeeper::Instance().Current()),
               static_cast<int>(CoinWallet::Instance().Total()), static_cast<int>(GameManager::gameMode),
               static_cast<double>(frames), firstFrameMs, buttons, static_cast<double>(session.DashTaps()));
}

void WebApp::SyncScreen() {
  UiContext ui = Context();
  screens.Show(session.Showing(), ui);
  const bool menuTune = screens.Active() != ScreenId::InGame;
  if (menuTune != menuTuneOn) audio.SetMenuMusic(menuTuneOn = menuTune);
}

UiContext WebApp::Context() {
  return UiContext{canvas, *this, session.Menu(), *painter, timers, static_cast<float>(kLogicalWidth),
                   static_cast<float>(kLogicalHeight), static_cast<float>(uiTime), DeathCauseWords(death->Cause()),
                   &session.ShownEngine()};
}

void WebApp::Pause() {
  if (screens.Paused()) return;
  audio.SetPaused(true);
  UiContext ui = Context();
  screens.Pause(ui);
}

void WebApp::Resume() {
  if (!screens.Paused()) return;
  screens.Resume();
  resumedNow = true;
  pacer.Reset();
  audio.SetPaused(false);
}

void WebApp::GoHome() {
  if (screens.Paused()) {
    screens.Resume();
    audio.SetPaused(false);
  }
  SaveProgress();
  session.GoHome();
  death->Clear();
  pacer = FramePacer(session.FrameTime());
  SyncScreen();
}

void WebApp::PickCharacter(int index) { PickUnlockedCharacter(index, extras); }

int WebApp::Price(int index) const { return CharacterPrice(index); }

bool WebApp::Unlock(int index) {
  const UnlockResult result = UnlockCharacter(index, extras);
  if (result == UnlockResult::Unlocked) SaveProgress();  // once more for the picks that change nothing
  return result != UnlockResult::Refused;
}

void WebApp::GiftCoins(int coins) {
  CoinWallet::Instance().AddCoins(coins);
  SaveProgress();
}

void WebApp::SetVolume(AudioChannel channel, int percent) {
  (channel == AudioChannel::Music ? extras.musicVolume : extras.effectsVolume) = std::clamp(percent, 0, 100);
  audio.SetVolumes(extras.musicVolume, extras.effectsVolume);
  SaveProgress();
}

void WebApp::SetMuted(bool m) {
  extras.muted = m;
  audio.SetMuted(m);
  SaveProgress();
}

void WebApp::SaveProgress() {
  if (progress && progress->Save(extras)) KeepSaveFolder();
}

void WebApp::OnGameStateChanged(GameState newState, GameState) {
  if (session.HasGame() && newState == GameState::GameOver) SaveProgress();
}

void WebApp::OnCharacterChanged() { SaveProgress(); }

void WebApp::OnPlayerDied() {
  if (!session.HasGame()) return;
  death->OnDeath(session.GetRunner().engine(), GameManager::gameMode, static_cast<float>(uiTime));
  audio.PlaySound(SoundId::Collide, SoundOptions{.special = true, .autoScaleVolume = false});
}

}  // namespace Pellmora

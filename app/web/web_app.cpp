#include "app/web/web_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/front/input/key_table.h"
#include "app/main/page_flags.h"
#include "app/run/calendar.h"
#include "app/run/game_scene.h"
#include "app/web/fetch_board_link.h"
#include "app/web/web_storage.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/flow/game_tags.h"
#include "gameplay/player/player_controller.h"
#include "platform/engine/game_object.h"
#include "platform/services/services.h"

namespace Pellmora {

namespace {

constexpr const char* kCanvas = "#canvas";

// The canvas's drawing buffer follows its CSS size times the device's pixel ratio. True when it changed,
// which clears it.
bool FitCanvas(int& width, int& height) {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  const double ratio = emscripten_get_device_pixel_ratio();
  width = static_cast<int>(cssW * ratio + 0.5);
  height = static_cast<int>(cssH * ratio + 0.5);
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  if (w == width && h == height) return false;
  emscripten_set_canvas_element_size(kCanvas, width, height);
  return true;
}

// The address's query, as the page has it.
EM_JS(char*, PageQuery, (), {
  const query = window.location.search;
  const size = lengthBytesUTF8(query) + 1;
  const text = _malloc(size);
  stringToUTF8(query, text, size);
  return text;
});

// A refused address: the reason on the page, as text, and for the page's test.
EM_JS(void, ShowRefusal, (const char* message), {
  const text = UTF8ToString(message);
  const box = document.createElement('pre');
  box.id = 'refusal';
  box.style.cssText = 'position:fixed;left:0;top:0;margin:1em;color:#fff;white-space:pre-wrap;font:16px monospace';
  box.textContent = text;
  document.body.appendChild(box);
  window.pellmora = {refused : text};
});

// What the page's test reads: the screen, the counters, the bests, and where the mode and gift buttons are in
// CSS pixels.
EM_JS(void, PublishState, (int screen, int score, int coins, int mode, double frames, double firstFrameMs,
                           const float* buttons, double dashes, double draws, double blendedDraws,
                           double steps, int blends, int paused, int focused, const int* bests), {
  const at = (i) => HEAPF32[(buttons >> 2) + i];
  window.pellmora = {screen : ['start', 'playing', 'gameover'][screen], score : score, coins : coins, mode : mode,
                     bests : [0, 1, 2].map(m => HEAP32[(bests >> 2) + m]),
                     frames : frames, firstFrameMs : firstFrameMs, dashes : dashes, draws : draws,
                     blendedDraws : blendedDraws, steps : steps, blends : !!blends, paused : !!paused,
                     focused : focused,
                     modeButtons : [0, 1, 2].map(m => at(2 * m) < 0 ? null : {x : at(2 * m), y : at(2 * m + 1)}),
                     giftButtons : [3, 4].map(g => at(2 * g) < 0 ? null : {x : at(2 * g), y : at(2 * g + 1)})};
});

// The layout's report, asked for by the page's test (window.pellmoraLayoutWanted) and given as
// window.pellmoraLayout on the next frame drawn.
EM_JS(int, LayoutWanted, (), { return window.pellmoraLayoutWanted ? 1 : 0; });
EM_JS(void, PublishLayout, (const char* json), {
  window.pellmoraLayout = JSON.parse(UTF8ToString(json));
  window.pellmoraLayoutWanted = false;
});

// Where the pointer is a finger (a phone, a tablet), the hints speak of taps before the first touch.
EM_JS(bool, CoarsePointer, (), { return !!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches); });

EM_JS(bool, CanVibrate, (), { return typeof navigator.vibrate === 'function'; });

EM_JS(void, Vibrate, (int ms), { navigator.vibrate(ms); });

// The page's own part of window.pellmora, beside the shared fields: touch hints, vibration, and the
// pause screen's vibration button in CSS pixels.
EM_JS(void, PublishPhone, (int touch, int canVibrate, int vibrates, float buttonX, float buttonY), {
  const state = window.pellmora;
  state.touch = !!touch;
  state.canVibrate = !!canVibrate;
  state.vibrates = !!vibrates;
  state.vibrateButton = buttonX < 0 ? null : {x : buttonX, y : buttonY};
});

// The run's seed (as text: a JavaScript number does not hold 64 bits) and the day of a daily run's
// course ("YYYY-MM-DD", or "" for a run of its own seed).
EM_JS(void, PublishRun, (const char* seed, const char* day), {
  window.pellmora.seed = UTF8ToString(seed);
  window.pellmora.daily = UTF8ToString(day) || null;
});

EM_JS(void, PublishWords, (const char* words), { window.pellmora.words = UTF8ToString(words); });

WebApp* theApp = nullptr;  // for the page's test, which asks for the words on demand

bool IsFullScreen() {
  EmscriptenFullscreenChangeEvent status{};
  return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen;
}

// Browsers grant full screen only inside a key's or tap's handler, so the key and tap handlers call
// this themselves.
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
  a->Pending().touch = true;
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
  if (a->TypingName()) {
    if (const char c = PageTyped(e->code, e->shiftKey)) {
      in.Type(c);
      return EM_TRUE;
    }
  }
  const KeyRow* key = PageKey(e->code);
  if (!key) return EM_FALSE;  // the browser's own keys (reload, tabs) stay the browser's
  if (key->does == KeyDoes::FullScreen)
    ToggleFullScreen();
  else
    PressKey(key->does, in);
  return EM_TRUE;
}

EM_BOOL OnHidden(int, const EmscriptenVisibilityChangeEvent* e, void* app) {
  if (e->hidden) {
    static_cast<WebApp*>(app)->Hide();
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

EM_BOOL OnPadChange(int, const EmscriptenGamepadEvent* e, void* app) {
  static_cast<WebApp*>(app)->ForgetPad(e->index);
  return EM_FALSE;
}

EM_BOOL OnAnimationFrame(double nowMs, void* app) {
  static_cast<WebApp*>(app)->Frame(nowMs);
  return EM_TRUE;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void pellmora_publish_words() {
  if (theApp) PublishWords(theApp->Words().c_str());
}

int WebApp::Open() {
  char* query = PageQuery();
  const PageFlags flags = ParsePageFlags(query ? query : "");
  std::free(query);
  if (!flags.parse.error.empty()) {
    const std::string message = "pellmora: " + flags.parse.error;
    std::fprintf(stderr, "%s\n", message.c_str());
    ShowRefusal(message.c_str());
    return 2;
  }
  options = flags.parse.options;
  options.scenePath = kDefaultScenePath;
  if (int status = front.Load()) return status;
  // The canvas takes its size before the context is made, whose drawing buffer is then made once.
  int width = 0, height = 0;
  FitCanvas(width, height);
  if (!gl.Open(kCanvas)) {
    std::fprintf(stderr, "pellmora: this browser gives the page no WebGL\n");
    return 2;
  }
  canvas.KeepBackdrops(true);  // what stands still: its vertices sent once (app/web/webgl_drawing.h)
  RestoreSaveFolder();
  FrontEnd::Platform platform;
  platform.canvas = &canvas;
  platform.saveFolder = kWebSaveFolder;
  platform.soundOn = true;  // sounds wait for the first tap, which starts the page's audio
  // The browser calls back at the display's refresh, which the page cannot ask: the most the front end
  // draws at, so that every animation frame is drawn unless --fps says fewer.
  platform.displayRate = FrontEnd::kMaxDrawRate;
  platform.drawCap = options.window.fps;
  platform.toSave = RefreshSaveFolder;
  platform.saved = KeepSaveFolder;
  platform.fullScreen = IsFullScreen;  // toggled by the tap's own handler (Tap)
  if (CanVibrate()) platform.vibrate = [](int ms) { Vibrate(ms); };
  platform.touchFirst = CoarsePointer();
  // The board is the page's own origin: the server that sends the page keeps its runs.
  platform.openBoard = [](const std::string&) -> std::unique_ptr<HttpLink> { return std::make_unique<FetchBoardLink>(); };
  platform.boardAtOrigin = true;
  stage = CanvasStage();
  front.SetStage(stage);
  front.Start(std::move(platform));
  SettleSaveFolder();
  if (options.modeGiven) front.Act(Choice::Mode{options.mode});  // a link to a mode plays it

  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnHidden);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlur);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
  // Some browsers show gamepads to a page only once it listens for them.
  emscripten_set_gamepadconnected_callback(this, EM_TRUE, OnPadChange);
  emscripten_set_gamepaddisconnected_callback(this, EM_TRUE, OnPadChange);
  emscripten_request_animation_frame_loop(OnAnimationFrame, this);
  theApp = this;
  words.reserve(Canvas::kTextBytes);
  return 0;
}

Stage WebApp::CanvasStage() const {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  return Stage::For(static_cast<float>(w), static_cast<float>(h), static_cast<float>(cssW));
}

void WebApp::Hide() {
  FrameInput leave;
  leave.suspend = true;
  leave.background = true;  // a page may be closed once hidden: save too
  front.Tick(leave, 0);
  redraw = true;
  Publish();
}

void WebApp::Tap(float cssX, float cssY) {
  redraw = true;
  if (pending.tap) return;  // the first tap of the frame is the one that counts
  pending.tap = true;
  pending.tapAt = {cssX / stage.cssPerLogical, cssY / stage.cssPerLogical};
  // Full screen is granted only here, inside the tap's own handler, not on the frame that reads it.
  if (const Button* b = front.ControlAt(pending.tapAt); b && b->name == "FullScreenBtn") ToggleFullScreen();
}

// The browser has no gamepad events for buttons: the pads are read every frame, and a button that went
// down since the last frame is one press.
void WebApp::SampleGamepads() {
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  const int count = std::min(emscripten_get_num_gamepads(), static_cast<int>(PadPresses::kPads));
  for (int i = 0; i < count; ++i) {
    EmscriptenGamepadEvent pad;
    if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) {
      pads.Forget(static_cast<std::size_t>(i));
      continue;
    }
    bool held[PadPresses::kButtons] = {};
    const int buttons = std::clamp(pad.numButtons, 0, static_cast<int>(PadPresses::kButtons));
    for (int b = 0; b < buttons; ++b) held[b] = pad.digitalButton[b] != 0;
    const FrameInput before = pending;
    pads.Sample(static_cast<std::size_t>(i), held, static_cast<std::size_t>(buttons), pending);
    if (!before.Any() && pending.Any()) {
      redraw = true;
      StartAudio();  // where the browser counts a gamepad's press as the player's gesture
    }
  }
}

// As the desktop's loop: the input, as many fixed steps as the real time since the last frame holds,
// and a drawing when the front end says one is due (every animation frame while it blends).
void WebApp::Frame(double nowMs) {
  const double realSeconds = lastMs < 0 ? 0 : (nowMs - lastMs) / 1000.0;
  lastMs = nowMs;
  int width = 0, height = 0;
  const bool resized = FitCanvas(width, height);
  if (resized) {
    stage = CanvasStage();
    front.SetStage(stage);
  }
  SampleGamepads();
  const FrameInput in = std::exchange(pending, {});
  const int stepped = front.Tick(in, realSeconds);
  audio.Feed();  // with the sounds this frame's steps started
  const bool reportDue = LayoutWanted() != 0;
  canvas.KeepTextBoxes(reportDue);
  if (front.DrawDue(nowMs / 1000.0, lastDrawMs / 1000.0, stepped) || !drawn || redraw || resized || reportDue) {
    const int64_t before = draws;
    Draw(width, height);
    lastDrawMs = nowMs;
    if (reportDue && draws > before) PublishLayout(front.LayoutJson().c_str());
  }
  canvas.KeepTextBoxes(false);
  redraw = false;
  if (firstFrameMs < 0) {
    firstFrameMs = nowMs;
  } else {
    audio.Prepare();  // the first picture is out: now the sounds can be made
  }
  ++frames;
  Publish();
}

void WebApp::Draw(int width, int height) {
  if (front.SceneUnsettled()) return;  // the last picture stays, as on the desktop
  front.DrawContents();
  drawCalls += gl.Submit(canvas.List(), stage.width, stage.height, width, height);
  words.assign(canvas.Texts());
  canvas.Reset();
  drawn = true;
  ++draws;
  // For the page's test: a frame that placed the player's cube between two steps.
  if (front.Session().HasGame())
    if (const GameObject* cube = front.Session().GetRunner().engine().FindWithTag(Tags::Player)) {
      const Vector3 shown = front.Painter().PositionOf(*cube), stands = cube->transform.position();
      if (shown.x != stands.x || shown.y != stands.y) ++blendedDraws;
    }
}

void WebApp::Publish() {
  const ScreenSet& screens = front.Screens();
  const ScreenId active = screens.Active();
  const int screen = active == ScreenId::InGame ? 1 : active == ScreenId::GameOver ? 2 : 0;
  float buttons[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  for (int m = 0; m < 5; ++m) {
    const std::string_view name = m < 3 ? std::string_view(ModeButton(m)) : m == 3 ? "ExtraCoinBtn1" : "ExtraCoinBtn2";
    const Button* b = screens.Paused() ? nullptr : screens.FindButton(name);
    if (!b || !b->shown) continue;
    const Pt c = *front.ButtonCentre(name) * stage.cssPerLogical;
    buttons[2 * m] = c.x;
    buttons[2 * m + 1] = c.y;
  }
  // The gamepad's focus: which mode button it is on (0 to 2), 3 for another control, -1 for none.
  int focused = -1;
  if (const Button* f = screens.Focused()) {
    focused = 3;
    for (int m = 0; m < 3; ++m)
      if (f->name == ModeButton(m)) focused = m;
  }
  const Services& player = front.Session().Player();
  int bests[3] = {};
  for (int m = 0; m < 3; ++m) bests[m] = static_cast<int>(player.score.Bests()[static_cast<std::size_t>(m)]);
  PublishState(screen, static_cast<int>(player.score.Current()),
               static_cast<int>(player.wallet.Total()), static_cast<int>(front.Session().PlayerRun().gameMode),
               static_cast<double>(frames), firstFrameMs, buttons, static_cast<double>(front.Session().DashTaps()),
               static_cast<double>(draws), static_cast<double>(blendedDraws),
               static_cast<double>(front.Stats().steps), front.Blends() ? 1 : 0, screens.Paused() ? 1 : 0, focused,
               bests);
  float vibrateAt[2] = {-1, -1};
  if (const Button* v = screens.Paused() ? screens.FindButton("VibrateBtn") : nullptr; v && v->shown) {
    const Pt c = *front.ButtonCentre("VibrateBtn") * stage.cssPerLogical;
    vibrateAt[0] = c.x;
    vibrateAt[1] = c.y;
  }
  PublishPhone(front.TouchInput(), front.CanVibrate(), front.Vibrates(), vibrateAt[0], vibrateAt[1]);
  char seed[24];
  std::snprintf(seed, sizeof seed, "%llu", static_cast<unsigned long long>(front.Session().RunSeed()));
  const std::optional<int64_t> day = front.Session().RunDay();
  PublishRun(seed, day ? DateText(*day).c_str() : "");  // a date's text fits the string's own buffer
}

}  // namespace Pellmora

#pragma once
// The game in a browser page: the desktop's front end (its screens, painter, sound, progress, pacer
// and the blending between steps) over the page's own platform layer: WebGL for the draw list,
// pointer, touch, key and gamepad input as the game's intents, requestAnimationFrame feeding the
// fixed-step pacer, pauses when the page is hidden or loses focus, Web Audio, progress kept in
// localStorage, and the address's query as the command line.
#include <cstdint>
#include <string>

#include "app/front/draw/canvas.h"
#include "app/front/input/frame_input.h"
#include "app/front/front_end.h"
#include "app/front/input/pad_buttons.h"
#include "app/run/options.h"
#include "app/web/web_audio.h"
#include "app/web/webgl_drawing.h"

namespace Pellmora {

class WebApp {
 public:
  WebApp() : front(options, audio) {}
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  // Reads the address's flags and the packed scene, makes the WebGL context, loads progress, starts
  // the demo and listens to the page. 0, or 2 with the reason on stderr (the page's console) and on
  // the page.
  int Open();
  // One animation frame at `nowMs`: input, steps, and a drawing when one is due.
  void Frame(double nowMs);

  // The page's events.
  void Tap(float cssX, float cssY);
  FrameInput& Pending() {
    redraw = true;  // whatever came in, the picture may change
    return pending;
  }
  void StartAudio() { audio.Start(); }
  bool TypingName() const { return front.TypingName(); }
  // The page went out of sight: the game pauses and its sound stops at once, as no animation frame
  // comes while it is hidden.
  void Hide();
  void ForgetPad(int index) { pads.Forget(static_cast<std::size_t>(index)); }
  // What the page's test reads (window.pellmora).
  void Publish();
  // The words of the last drawn frame, one line each.
  const std::string& Words() const { return words; }

 private:
  void SampleGamepads();
  void Draw(int pixelWidth, int pixelHeight);
  // The picture for the canvas as it is now: its drawing buffer's pixels and its CSS size.
  Stage CanvasStage() const;

  Options options;
  WebAudioOut audio;  // before the front end, which plays through it
  Canvas canvas;
  FrontEnd front;
  WebGlDrawing gl;
  PadPresses pads;
  FrameInput pending;
  bool redraw = false, drawn = false;
  double lastMs = -1, lastDrawMs = -1e9;
  int64_t frames = 0, draws = 0, blendedDraws = 0, drawCalls = 0;
  double firstFrameMs = -1;
  Stage stage;
  std::string words;
};

}  // namespace Pellmora

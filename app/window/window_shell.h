#pragma once
// The SDL side of the window: the video subsystem, the window, its renderer and the canvas drawn on it,
// full screen, the picture made for the window's shape and reading a frame back. It knows nothing of the game: what is drawn comes
// in as a callback.
#include <SDL.h>

#include <array>
#include <functional>
#include <memory>

#include "app/front/draw/canvas.h"
#include "app/front/draw/logical_size.h"
#include "app/front/draw/stage.h"
#include "app/window/bare_x11.h"
#include "app/window/sdl_drawing.h"

namespace Pellmora {

class WindowShell {
 public:
  // The window's size as it opens, the camera's view; other shapes show more of the world around it.
  static constexpr int kLogicalWidth = LogicalSize::kWidth;
  static constexpr int kLogicalHeight = LogicalSize::kHeight;

  WindowShell() = default;
  ~WindowShell();
  WindowShell(const WindowShell&) = delete;
  WindowShell& operator=(const WindowShell&) = delete;

  // Starts SDL's video. False (the reason on stderr) when it cannot, or when there is no display to show
  // a window on and `headlessDriverWanted` is false (a screenshot, or a driver asked for by name).
  bool StartVideo(bool headlessDriverWanted);
  // Opens the window and its renderer (with vsync when asked). False, the reason on stderr, when not.
  bool OpenWindow(bool vsync);

  // Starts gamepad support, once: after the first frame is shown, which it would delay by a couple of
  // milliseconds. Pads plugged in before then come as events at that moment, like those plugged in later.
  void StartGamepads();
  // Gamepads: each one plugged in (at start or later) is opened, so its buttons come as events at once.
  void HandleDeviceEvent(const SDL_Event& event);
  int Gamepads() const;

  Canvas& GetCanvas() { return *canvas; }
  SDL_Window* Window() const { return window; }
  SDL_Renderer* Renderer() const { return renderer; }
  // The logical picture's place on the render target, in its pixels: where the frame lands.
  SDL_Rect Presented() const;
  // After the window changed size or went to or from full screen: the picture is made for the target's
  // shape as it is now (app/front/draw/stage.h). Without a window manager a full-screen request can leave
  // the window as it was while SDL reports another size; fitting to the renderer's own output keeps
  // the HUD in view.
  void Refit();
  // The picture as the last Refit made it, in whole logical pixels.
  const Stage& GetStage() const { return stage; }
  const char* RendererName() const { return rendererName; }
  bool FullScreen() const { return fullScreen; }
  void ToggleFullScreen();
  // One shown frame: `draw`, then present.
  // Returns what it drew: renderer calls, triangles, pixels.
  Canvas::Counts Present(const std::function<void()>& draw);
  // Draws a frame into a texture and reads it back (RGBA32); null on failure. Caller frees.
  SDL_Surface* Capture(const std::function<void()>& draw);
  // Whether what stands still is kept from frame to frame (app/front/draw/canvas.h): its list, and on
  // the software renderer its picture too. On from the start.
  void KeepBackdrops(bool on);

 private:
  bool CreateRenderer(bool vsync);
  // Runs `draw`, which fills the canvas's draw list, and submits the list.
  void DrawAndSubmit(const std::function<void()>& draw);

  bool sdlStarted = false;
  bool padsTried = false;
  bool padsStarted = false;
  std::array<SDL_GameController*, 8> pads{};
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  const char* rendererName = "none";
  bool fullScreen = false;
  std::unique_ptr<BareX11> bareX;  // the X window itself, for a display without a window manager
  SDL_Rect windowed{};  // where the window was before it went full screen on such a display
  SDL_Rect fittedTo{};  // the output size the logical picture was last fitted to
  Stage stage;
  std::unique_ptr<Canvas> canvas;
  SdlBackdrop backdrop;
  bool backdropTexture = false;  // the backdrop put up from `backdrop`
};

}  // namespace Pellmora

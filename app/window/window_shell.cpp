#include "app/window/window_shell.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "app/window/quiet_stderr.h"

namespace Pellmora {

WindowShell::~WindowShell() {
  for (SDL_GameController*& pad : pads)
    if (pad) SDL_GameControllerClose(std::exchange(pad, nullptr));
  if (padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  canvas.reset();
  bareX.reset();
  backdrop.Drop();
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowShell::StartVideo(bool headlessDriverWanted) {
  // Sharp on high-DPI screens: the window asks for the full pixel count and the logical size scales.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  int started;
  {
    QuietStderr quiet;  // e.g. Wayland's "XDG_RUNTIME_DIR is invalid" while SDL looks past it
    started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  if (started != 0) {
    std::fprintf(stderr, "pellmora: cannot open a window (%s); try --headless\n", SDL_GetError());
    return false;
  }
  sdlStarted = true;
  // With no display SDL falls back to a driver that shows nothing: a player would wait on a window that
  // never appears. Only a screenshot, or someone who asked for that driver by name, wants one.
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !headlessDriverWanted && !std::getenv("SDL_VIDEODRIVER")) {
    const char* display = std::getenv("DISPLAY");
    const std::string why = display && *display ? "cannot open DISPLAY " + std::string(display) : "DISPLAY is not set";
    std::fprintf(stderr, "pellmora: no display to show the window on (%s); set DISPLAY, or try --headless\n",
                 why.c_str());
    return false;
  }
  return true;
}

bool WindowShell::OpenWindow(bool vsync) {
  // Flat shapes need no depth buffer, and without one Mesa's software rasteriser takes its fast path for
  // upright rectangles and drops whatever lay under a tile an opaque shape covers (about a sixth of the
  // CPU under Xvfb, docs/performance-window.md).
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  bool drawing;
  {
    QuietStderr quiet;  // the GL drivers' own notes while a renderer is looked for
    window = SDL_CreateWindow("Pellmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kLogicalWidth,
                              kLogicalHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    drawing = window && CreateRenderer(vsync);
  }
  if (!drawing) {
    std::fprintf(stderr, "pellmora: cannot open a window (%s); try --headless\n", SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window, 320, 180);
  bareX = std::make_unique<BareX11>(window);
  canvas = std::make_unique<Canvas>();
  // The software renderer blends its own rectangle fill cheaply; under OpenGL, SDL's fill is not on
  // Mesa's fast path, and two triangles are.
  canvas->FillLargeSeeThroughRects(std::string_view(rendererName) == "software");
  KeepBackdrops(true);
  Refit();
  return true;
}

void WindowShell::KeepBackdrops(bool on) {
  canvas->KeepBackdrops(on);
  // The software renderer puts the backdrop up from a texture; OpenGL draws its list (app/window/sdl_drawing.h).
  SDL_RendererInfo info{};
  backdropTexture = on && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) &&
                    std::string_view(rendererName) == "software";
  if (!backdropTexture) backdrop.Drop();
}

bool WindowShell::CreateRenderer(bool vsync) {
  // The accelerated renderer (OpenGL on most desktops) with vsync; the software one where there is none.
  Uint32 flags = SDL_RENDERER_ACCELERATED;
  if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  renderer = SDL_CreateRenderer(window, -1, flags);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return false;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name) rendererName = info.name;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  return true;
}

void WindowShell::StartGamepads() {
  if (padsTried || !sdlStarted) return;
  padsTried = true;
  // Without gamepad support the game still plays with the keyboard, the mouse and touch.
  QuietStderr quiet;
  padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void WindowShell::HandleDeviceEvent(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
    if (!pad) return;
    for (SDL_GameController*& slot : pads)
      if (!slot || slot == pad) {
        slot = pad;
        return;
      }
    SDL_GameControllerClose(pad);  // more pads than slots: the first eight play
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    for (SDL_GameController*& slot : pads)
      if (slot && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot)) == e.cdevice.which) {
        SDL_GameControllerClose(std::exchange(slot, nullptr));
      }
  }
}

int WindowShell::Gamepads() const {
  int n = 0;
  for (SDL_GameController* pad : pads) n += pad != nullptr;
  return n;
}

void WindowShell::ToggleFullScreen() {
  // With no window manager SDL's request changes nothing but SDL's own idea of the window's size: the
  // window is then placed here as a window manager would, so that idea holds.
  const bool bare = bareX && bareX->NoWindowManager();
  if (bare && !fullScreen) {
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
  }
  fullScreen = !fullScreen;
  if (SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    fullScreen = !fullScreen;
  } else if (bare && fullScreen) {
    SDL_Rect screen{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) == 0) bareX->Place(screen);
  } else if (bare && windowed.w > 0) {
    SDL_SetWindowSize(window, windowed.w, windowed.h);
    SDL_SetWindowPosition(window, windowed.x, windowed.y);
    bareX->Place(windowed);
  }
  Refit();
}

void WindowShell::Refit() {
  if (!renderer) return;
  int w = 0, h = 0, points = 0, pointsH = 0;
  // The render target's pixels, and the window's points for the interface's sizes (more pixels than
  // points on a high-DPI screen).
  SDL_RenderSetLogicalSize(renderer, 0, 0);
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
  SDL_GetWindowSize(window, &points, &pointsH);
  fittedTo = {0, 0, w, h};
  stage = Stage::For(static_cast<float>(w), static_cast<float>(h), static_cast<float>(points)).Rounded();
  // Setting the logical size makes SDL place the picture in the output and map the mouse into it.
  SDL_RenderSetLogicalSize(renderer, static_cast<int>(stage.width), static_cast<int>(stage.height));
  canvas->SetPicture(stage.width, stage.height);
}

SDL_Rect WindowShell::Presented() const {
  SDL_Rect view{};
  float sx = 1, sy = 1;
  SDL_RenderGetViewport(renderer, &view);
  SDL_RenderGetScale(renderer, &sx, &sy);
  return {static_cast<int>(static_cast<float>(view.x) * sx), static_cast<int>(static_cast<float>(view.y) * sy),
          static_cast<int>(static_cast<float>(view.w) * sx), static_cast<int>(static_cast<float>(view.h) * sy)};
}

void WindowShell::DrawAndSubmit(const std::function<void()>& draw) {
  draw();
  SubmitDrawList(renderer, canvas->List(), backdropTexture ? &backdrop : nullptr);
  canvas->Reset();
}

Canvas::Counts WindowShell::Present(const std::function<void()>& draw) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && (w != fittedTo.w || h != fittedTo.h)) Refit();
  // The sky's own clear covers every pixel: there are no bars to clear.
  DrawAndSubmit(draw);
  SDL_RenderPresent(renderer);
  return canvas->TakeCounts();
}

SDL_Surface* WindowShell::Capture(const std::function<void()>& draw) {
  const int pw = static_cast<int>(stage.width), ph = static_cast<int>(stage.height);
  SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, pw, ph);
  if (!target) {
    // A renderer without render targets: read the window itself, at its own pixel size.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return nullptr;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    DrawAndSubmit(draw);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
      SDL_FreeSurface(shot);
      return nullptr;
    }
    return shot;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_RGBA32);
  bool ok = surface && SDL_SetRenderTarget(renderer, target) == 0;
  if (ok) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    DrawAndSubmit(draw);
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

}  // namespace Pellmora

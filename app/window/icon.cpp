#include "app/window/icon.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "app/run/game_scene.h"
#include "app/run/options.h"
#include "app/front/draw/canvas.h"
#include "app/front/draw/look_painter.h"
#include "app/front/draw/palette.h"
#include "app/window/png_file.h"
#include "app/window/sdl_drawing.h"

namespace Pellmora {

int WriteIcon(const Options& options) {
  SceneLoad scene = LoadGameScene(options.scenePath);
  if (!scene.scene) {
    std::fprintf(stderr, "pellmora: %s\n", scene.error.c_str());
    return 2;
  }
  const Look* look = scene.scene->characters.empty() ? nullptr
                                                     : scene.scene->FindLook(scene.scene->characters.front().look);
  if (!look) {
    std::fprintf(stderr, "pellmora: the scene file %s has no character look to draw the icon from\n",
                 options.scenePath.c_str());
    return 2;
  }
  const int size = options.window.iconSize;
  // A software renderer on a plain surface: no display or video driver is needed.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "pellmora: cannot draw the icon (%s)\n", SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return 1;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  // A maskable icon is a full square of sky that a launcher crops to its own shape (a circle, say): the
  // cube stays inside the middle circle of 80% that every shape keeps, its corners at 0.39 of the size.
  const bool maskable = options.window.iconMaskable;
  const Rgba sky = Palette::kSkyBlue;
  if (maskable)
    SDL_SetRenderDrawColor(renderer, sky.r, sky.g, sky.b, 255);
  else
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  {
    Canvas canvas(static_cast<float>(size), static_cast<float>(size));
    canvas.FillLargeSeeThroughRects(true);  // a software renderer
    // The cube fills most of the square, its outline inside the edge, its origin where its pivot puts it.
    const float half = 0.5f * static_cast<float>(size);
    const float fill = maskable ? 0.55f : 0.82f;
    const LookPlacement place = FittedPlacement(*look, {half, half}, fill * static_cast<float>(size));
    PaintLook(canvas, *look, place, Color{1, 1, 1, 1}, LookMotion{});
    SubmitDrawList(renderer, canvas.List());
  }
  SDL_RenderPresent(renderer);
  const ReadError why = WritePng(surface, options.window.iconPath);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  if (why) {
    std::fprintf(stderr, "pellmora: cannot write %s (%s)\n", options.window.iconPath.c_str(), why.Message().c_str());
    return 1;
  }
  return 0;
}

}  // namespace Pellmora

#pragma once
// The desktop's back end for the painter: a frame's draw list through SDL's renderer.
#include <SDL.h>

#include <cstdint>

#include "app/front/draw/canvas.h"

namespace Pellmora {

// A list's backdrop drawn into a texture of its own and kept from frame to frame, drawn again only when
// its generation or the pixels the picture covers change. It pays on SDL's software renderer, which
// copies the texture's rows as they are; under OpenGL on Mesa's software rasteriser (and so under Xvfb)
// a textured pixel costs several flat ones, and the backdrop's list is drawn every frame instead.
class SdlBackdrop {
 public:
  SdlBackdrop() = default;
  ~SdlBackdrop() { Drop(); }
  SdlBackdrop(const SdlBackdrop&) = delete;
  SdlBackdrop& operator=(const SdlBackdrop&) = delete;
  // Puts the backdrop up over the whole picture on the renderer's target (drawn as it is where no
  // texture can be made); the renderer calls it made.
  int PutUp(SDL_Renderer* renderer, const DrawList& backdrop, uint64_t generation);
  // Lets the texture go (the renderer is going away, or backdrops are no longer kept).
  void Drop();

 private:
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  uint64_t drawn = 0;  // the generation in the texture
};

// Draws the list in order (triangles with SDL_RenderGeometry, clears, see-through rectangles with the
// renderer's own fill) over its backdrop: put up from `kept` when given, else drawn from its own list.
// Returns the renderer calls it made, for --stats.
int SubmitDrawList(SDL_Renderer* renderer, const DrawList& list, SdlBackdrop* kept = nullptr);

}  // namespace Pellmora

/*
 * Replays a frame's draw list through an SDL renderer, batch by batch in list order, so later
 * shapes cover earlier ones.
 */
#include "app/window/sdl_drawing.h"

#include <cstddef>

namespace Pellmora {

// SubmitDrawList casts the vertex array instead of copying it, so a change to either layout has to
// stop the build rather than garble the drawing.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex) && offsetof(DrawVertex, colour) == offsetof(SDL_Vertex, color) &&
                  offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord),
              "a draw list's vertices go to SDL as they are");

int SubmitDrawList(SDL_Renderer* renderer, const DrawList& list) {
  int calls = 0;
  for (std::size_t i = 0; i < list.batchCount; ++i) {
    const DrawBatch& b = list.batches[i];
    const DrawVertex* v = list.vertices + b.first;
    switch (b.kind) {
      case DrawBatch::Kind::Clear:
        // Alpha is fixed at 255, so a Clear fills the target opaquely whatever its colour's alpha.
        SDL_SetRenderDrawColor(renderer, b.clear.r, b.clear.g, b.clear.b, 255);
        SDL_RenderClear(renderer);
        break;
      case DrawBatch::Kind::BlendedRect: {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, v->colour.r, v->colour.g, v->colour.b, v->colour.a);
        const SDL_FRect r{b.rect.x, b.rect.y, b.rect.w, b.rect.h};
        SDL_RenderFillRectF(renderer, &r);
        break;
      }
      case DrawBatch::Kind::Opaque:
      case DrawBatch::Kind::Blended:
        // `continue` also skips the count below, so empty triangle batches are not reported as
        // calls.
        if (b.count == 0) continue;
        // The blend mode stays set on the renderer between calls, so each batch sets its own.
        SDL_SetRenderDrawBlendMode(renderer,
                                   b.kind == DrawBatch::Kind::Blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer, nullptr, reinterpret_cast<const SDL_Vertex*>(v), static_cast<int>(b.count),
                           nullptr, 0);
        break;
    }
    ++calls;
  }
  return calls;
}

}  // namespace Pellmora

/*
 * Plays a frame's draw lists back through SDL's renderer. SubmitDrawList deals with the backdrop
 * first and then the batches in order, so later ones cover earlier ones. Given a kept backdrop, it
 * hands that part to PutUp, which calls SubmitDrawList again without one, either to fill its
 * texture or to draw straight to the target when it has no usable texture. The call counts add up
 * on the way back.
 */
#include "app/window/sdl_drawing.h"

#include <cmath>
#include <cstddef>

namespace Pellmora {

// SubmitDrawList casts the vertex array instead of copying it, so a difference in size or field
// position would make SDL read wrong data.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex) && offsetof(DrawVertex, colour) == offsetof(SDL_Vertex, color) &&
                  offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord),
              "a draw list's vertices go to SDL as they are");

// A second call in a row does nothing. The old width and height may stay, since a null texture
// alone makes PutUp build a new one.
void SdlBackdrop::Drop() {
  if (texture) SDL_DestroyTexture(texture);
  texture = nullptr;
  drawn = 0;
}

int SdlBackdrop::PutUp(SDL_Renderer* renderer, const DrawList& backdrop, uint64_t generation) {
  // As many pixels as the picture covers on the target (the window's or a capture's), so that it goes
  // up pixel for pixel.
  SDL_Rect viewport{};
  float sx = 1, sy = 1;
  SDL_RenderGetViewport(renderer, &viewport);
  SDL_RenderGetScale(renderer, &sx, &sy);
  // The viewport comes back in logical units and the scale turns it into pixels: 333 wide at a
  // scale of 1.5 gives 499.5, rounded to 500.
  const int w = static_cast<int>(std::lround(static_cast<float>(viewport.w) * sx));
  const int h = static_cast<int>(std::lround(static_cast<float>(viewport.h) * sy));
  if (!texture || w != width || h != height) {
    Drop();
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!texture) return SubmitDrawList(renderer, backdrop);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    width = w;
    height = h;
  }
  int calls = 0;
  if (drawn != generation) {
    SDL_Texture* outer = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, texture) != 0) {
      // The frame still gets its backdrop, drawn directly; with the texture gone, the next call
      // tries to build one again.
      Drop();
      return SubmitDrawList(renderer, backdrop);
    }
    SDL_RenderSetScale(renderer, sx, sy);  // the list's logical pixels onto the texture's
    calls += SubmitDrawList(renderer, backdrop);
    SDL_SetRenderTarget(renderer, outer);  // its viewport and scale as they were
    drawn = generation;
  }
  // Where the picture leaves a sliver of the window uncovered (its size in whole logical pixels), the
  // sky's clear fills it, as when everything is drawn.
  int outW = 0, outH = 0;
  // The clear ignores the viewport and covers the whole window, so it has to come before the copy.
  if (!SDL_GetRenderTarget(renderer) && SDL_GetRendererOutputSize(renderer, &outW, &outH) == 0 &&
      (outW != w || outH != h) && backdrop.batchCount > 0 && backdrop.batches[0].kind == DrawBatch::Kind::Clear) {
    const Rgba c = backdrop.batches[0].clear;
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer);
    ++calls;
  }
  const SDL_FRect whole{0, 0, static_cast<float>(viewport.w), static_cast<float>(viewport.h)};
  SDL_RenderCopyF(renderer, texture, nullptr, &whole);
  return calls + 1;
}

int SubmitDrawList(SDL_Renderer* renderer, const DrawList& list, SdlBackdrop* kept) {
  int calls = 0;
  if (list.backdrop)
    calls += kept ? kept->PutUp(renderer, *list.backdrop, list.generation) : SubmitDrawList(renderer, *list.backdrop);
  for (std::size_t i = 0; i < list.batchCount; ++i) {
    const DrawBatch& b = list.batches[i];
    const DrawVertex* v = list.vertices + b.first;
    switch (b.kind) {
      case DrawBatch::Kind::Clear:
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
        // Leaves the switch and skips the count below as well, since no renderer call is made.
        if (b.count == 0) continue;
        SDL_SetRenderDrawBlendMode(renderer,
                                   b.kind == DrawBatch::Kind::Blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        // Without indices, every three vertices in a row form a triangle: a count of 6 draws two.
        SDL_RenderGeometry(renderer, nullptr, reinterpret_cast<const SDL_Vertex*>(v), static_cast<int>(b.count),
                           nullptr, 0);
        break;
    }
    ++calls;
  }
  return calls;
}

}  // namespace Pellmora

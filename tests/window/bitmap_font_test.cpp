#include "app/front/draw/bitmap_font.h"
#include "app/window/sdl_drawing.h"

#include <gtest/gtest.h>

#include <string>

namespace Pellmora {
namespace {

// Every glyph drawn alone covers exactly its set bits: strokes joined across rows must neither leave a
// font pixel out nor spill into a blank one.
TEST(BitmapFontTest, EveryGlyphCoversExactlyItsSetPixels) {
  constexpr int kPixel = 4;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, BitmapFont::kGlyphWidth * kPixel,
                                                        BitmapFont::kGlyphHeight * kPixel, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  int glyphs = 0;
  for (int code = 32; code < 127; ++code) {
    const char c = static_cast<char>(code);
    const unsigned char* rows = BitmapFont::Glyph(c);
    if (!rows) continue;
    ++glyphs;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    {
      Canvas canvas;
      canvas.CountPixels(true);
      BitmapFont::Draw(canvas, std::string(1, c), 0, 0, kPixel, Rgba{255, 255, 255, 255});
      SubmitDrawList(renderer, canvas.List());
      // No stroke overlaps another (see-through text would show it): the strokes' areas add up to the
      // set pixels.
      int setBits = 0;
      for (int r = 0; r < BitmapFont::kGlyphHeight; ++r)
        for (int col = 0; col < BitmapFont::kGlyphWidth; ++col) setBits += (rows[r] & (0x10 >> col)) ? 1 : 0;
      EXPECT_EQ(canvas.TakeCounts().pixels, setBits * kPixel * kPixel) << "glyph '" << c << "'";
    }
    for (int r = 0; r < BitmapFont::kGlyphHeight; ++r)
      for (int col = 0; col < BitmapFont::kGlyphWidth; ++col) {
        const bool set = rows[r] & (0x10 >> col);
        // The middle of the font pixel, clear of any edge rule.
        const int px = col * kPixel + kPixel / 2, py = r * kPixel + kPixel / 2;
        const Uint8* p = static_cast<const Uint8*>(surface->pixels) + py * surface->pitch + px * 4;
        EXPECT_EQ(p[0] == 255, set) << "glyph '" << c << "' row " << r << " column " << col;
      }
  }
  EXPECT_GT(glyphs, 36) << "letters and digits at least";
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace Pellmora

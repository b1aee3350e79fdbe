#pragma once
// A tiny 5x7 pixel font drawn as squares, so the game ships no font file. Upper case, digits and the
// few signs the screens use; lower case is drawn as upper case, anything else as a blank.
#include <initializer_list>
#include <string_view>

#include "app/front/draw/canvas.h"

namespace Pellmora {

class BitmapFont {
 public:
  static constexpr int kGlyphWidth = 5;
  static constexpr int kGlyphHeight = 7;
  static constexpr int kAdvance = 6;  // glyph plus one pixel of spacing

  // `pixel` is the size of one font pixel in logical pixels. (x, y) is the top-left corner.
  static void Draw(Canvas& canvas, std::string_view text, float x, float y, float pixel, Rgba color);
  static void DrawCentred(Canvas& canvas, std::string_view text, float centreX, float y, float pixel,
                          Rgba color);
  static float Width(std::string_view text, float pixel);
  // Centred lines broken between words so that none is wider than `maxWidth` (a word wider than that
  // stands alone); the lines are `lineGap` font pixels apart. Returns the height drawn.
  static float DrawWrapped(Canvas& canvas, std::string_view text, float centreX, float y, float pixel,
                           float maxWidth, Rgba color, float lineGap = 4);
  static float WrappedHeight(std::string_view text, float pixel, float maxWidth, float lineGap = 4);
  // The largest of `pixels` (largest first) at which `text` fits in `maxWidth`, else the last.
  static float FittingPixel(std::string_view text, float maxWidth, std::initializer_list<float> pixels);
  static float Height(float pixel) { return kGlyphHeight * pixel; }

  // The rows of a glyph, top first, bit 4 the leftmost pixel; null for a blank.
  static const unsigned char* Glyph(char c);
};

}  // namespace Pellmora

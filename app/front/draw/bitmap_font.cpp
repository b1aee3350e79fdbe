/*
 * Draws text as filled rectangles from a built-in table of glyph bitmaps. On first use each
 * glyph's pixels are merged into a short list of boxes, which Draw then scales and places on the
 * canvas one character after another. Width is the measure the rest relies on: centring, wrapping
 * and choosing a size all go through it, so it has to agree with the way Draw advances. The
 * wrapped drawing and the wrapped height share one line breaker, so they agree on the number of
 * lines.
 */
#include "app/front/draw/bitmap_font.h"

#include <cstdint>
#include <iterator>

namespace Pellmora {

namespace {

struct GlyphRow {
  char c;
  // One byte for each row; only the low five bits are read, as Join tests 0x10 shifted right by
  // the column.
  unsigned char rows[7];
};

// clang-format off
constexpr GlyphRow kGlyphs[] = {
  {'A', {0x0E,0x11,0x11,0x1F,0x11,0x11,0x11}}, {'B', {0x1E,0x11,0x11,0x1E,0x11,0x11,0x1E}},
  {'C', {0x0E,0x11,0x10,0x10,0x10,0x11,0x0E}}, {'D', {0x1E,0x11,0x11,0x11,0x11,0x11,0x1E}},
  {'E', {0x1F,0x10,0x10,0x1E,0x10,0x10,0x1F}}, {'F', {0x1F,0x10,0x10,0x1E,0x10,0x10,0x10}},
  {'G', {0x0E,0x11,0x10,0x17,0x11,0x11,0x0F}}, {'H', {0x11,0x11,0x11,0x1F,0x11,0x11,0x11}},
  {'I', {0x0E,0x04,0x04,0x04,0x04,0x04,0x0E}}, {'J', {0x07,0x02,0x02,0x02,0x02,0x12,0x0C}},
  {'K', {0x11,0x12,0x14,0x18,0x14,0x12,0x11}}, {'L', {0x10,0x10,0x10,0x10,0x10,0x10,0x1F}},
  {'M', {0x11,0x1B,0x15,0x15,0x11,0x11,0x11}}, {'N', {0x11,0x11,0x19,0x15,0x13,0x11,0x11}},
  {'O', {0x0E,0x11,0x11,0x11,0x11,0x11,0x0E}}, {'P', {0x1E,0x11,0x11,0x1E,0x10,0x10,0x10}},
  {'Q', {0x0E,0x11,0x11,0x11,0x15,0x12,0x0D}}, {'R', {0x1E,0x11,0x11,0x1E,0x14,0x12,0x11}},
  {'S', {0x0F,0x10,0x10,0x0E,0x01,0x01,0x1E}}, {'T', {0x1F,0x04,0x04,0x04,0x04,0x04,0x04}},
  {'U', {0x11,0x11,0x11,0x11,0x11,0x11,0x0E}}, {'V', {0x11,0x11,0x11,0x11,0x11,0x0A,0x04}},
  {'W', {0x11,0x11,0x11,0x15,0x15,0x15,0x0A}}, {'X', {0x11,0x11,0x0A,0x04,0x0A,0x11,0x11}},
  {'Y', {0x11,0x11,0x0A,0x04,0x04,0x04,0x04}}, {'Z', {0x1F,0x01,0x02,0x04,0x08,0x10,0x1F}},
  {'0', {0x0E,0x11,0x13,0x15,0x19,0x11,0x0E}}, {'1', {0x04,0x0C,0x04,0x04,0x04,0x04,0x0E}},
  {'2', {0x0E,0x11,0x01,0x02,0x04,0x08,0x1F}}, {'3', {0x1F,0x02,0x04,0x02,0x01,0x11,0x0E}},
  {'4', {0x02,0x06,0x0A,0x12,0x1F,0x02,0x02}}, {'5', {0x1F,0x10,0x1E,0x01,0x01,0x11,0x0E}},
  {'6', {0x06,0x08,0x10,0x1E,0x11,0x11,0x0E}}, {'7', {0x1F,0x01,0x02,0x04,0x08,0x08,0x08}},
  {'8', {0x0E,0x11,0x11,0x0E,0x11,0x11,0x0E}}, {'9', {0x0E,0x11,0x11,0x0F,0x01,0x02,0x0C}},
  {'.', {0x00,0x00,0x00,0x00,0x00,0x0C,0x0C}}, {',', {0x00,0x00,0x00,0x00,0x0C,0x04,0x08}},
  {':', {0x00,0x0C,0x0C,0x00,0x0C,0x0C,0x00}}, {'!', {0x04,0x04,0x04,0x04,0x04,0x00,0x04}},
  {'?', {0x0E,0x11,0x01,0x02,0x04,0x00,0x04}}, {'-', {0x00,0x00,0x00,0x1F,0x00,0x00,0x00}},
  {'+', {0x00,0x04,0x04,0x1F,0x04,0x04,0x00}}, {'/', {0x00,0x01,0x02,0x04,0x08,0x10,0x00}},
  {'(', {0x02,0x04,0x08,0x08,0x08,0x04,0x02}}, {')', {0x08,0x04,0x02,0x02,0x02,0x04,0x08}},
  {'<', {0x02,0x04,0x08,0x10,0x08,0x04,0x02}}, {'>', {0x08,0x04,0x02,0x01,0x02,0x04,0x08}},
  {'=', {0x00,0x00,0x1F,0x00,0x1F,0x00,0x00}}, {'%', {0x18,0x19,0x02,0x04,0x08,0x13,0x03}},
  {'\'', {0x04,0x04,0x08,0x00,0x00,0x00,0x00}}, {'#', {0x0A,0x0A,0x1F,0x0A,0x1F,0x0A,0x0A}},
  {'*', {0x00,0x04,0x15,0x0E,0x15,0x04,0x00}}, {'_', {0x00,0x00,0x00,0x00,0x00,0x00,0x1F}},
};
// clang-format on

int GlyphIndex(char c) {
  // Folded to upper case first, since the table holds no lower-case letters. The index returned
  // serves both kGlyphs and StrokeTable, which run in the same order.
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (int i = 0; i < static_cast<int>(std::size(kGlyphs)); ++i)
    if (kGlyphs[i].c == c) return i;
  return -1;
}

// A glyph's strokes as few rectangles as possible, none overlapping (see-through text would show the
// overlap): each triangle has a set-up cost however small it is.
struct Strokes {
  struct Box {
    uint8_t col, row, w, h;
  };
  int count = 0;
  // Room for the worst case, a box for every pixel. Join puts each pixel in one box at most, so
  // the count cannot pass 35.
  Box boxes[BitmapFont::kGlyphWidth * BitmapFont::kGlyphHeight];
};

// Runs of set bits along one axis, each joined by the same run in the lines after it while those hold
// exactly this run, no wider. By rows, a run is a row's and joins the rows below (the sides of an "O");
// by columns, a column's joining the columns to its right (the bars of an "E").
Strokes Join(const unsigned char* rows, bool byColumns) {
  constexpr int kW = BitmapFont::kGlyphWidth, kH = BitmapFont::kGlyphHeight;
  // False outside the grid, which lets the run test look one place past either end without checks
  // of its own.
  auto bit = [&](int col, int row) { return col >= 0 && col < kW && row >= 0 && row < kH && (rows[row] & (0x10 >> col)); };
  bool used[kW][kH] = {};
  const int lines = byColumns ? kW : kH, along = byColumns ? kH : kW;
  // (line, i) to (column, row).
  auto at = [&](int line, int i, int& col, int& row) {
    col = byColumns ? line : i;
    row = byColumns ? i : line;
  };
  auto set = [&](int line, int i) {
    int col, row;
    at(line, i, col, row);
    return bit(col, row);
  };
  // Set and not yet in a box; `set` ignores whether a pixel has been taken.
  auto open = [&](int line, int i) {
    int col, row;
    at(line, i, col, row);
    return bit(col, row) && !used[col][row];
  };
  Strokes out;
  for (int line = 0; line < lines; ++line) {
    int i = 0;
    while (i < along) {
      if (!open(line, i)) {
        ++i;
        continue;
      }
      const int start = i;
      while (i < along && open(line, i)) ++i;
      int end = line + 1;
      // The next line must have the whole run free and nothing set just before or after it. The
      // ends are tested with `set`, so a wider run is refused even where its extra pixels are
      // taken: a run over places 1 to 3 joins another over 1 to 3, but not one over 0 to 3.
      auto holds = [&](int next) {
        for (int k = start; k < i; ++k)
          if (!open(next, k)) return false;
        return !set(next, start - 1) && !set(next, i);
      };
      while (end < lines && holds(end)) ++end;
      // Marking the pixels keeps later lines from boxing them again, which would make boxes
      // overlap.
      for (int l = line; l < end; ++l)
        for (int k = start; k < i; ++k) {
          int col, row;
          at(l, k, col, row);
          used[col][row] = true;
        }
      const uint8_t a = static_cast<uint8_t>(start), n = static_cast<uint8_t>(i - start);
      const uint8_t b = static_cast<uint8_t>(line), m = static_cast<uint8_t>(end - line);
      out.boxes[out.count++] = byColumns ? Strokes::Box{b, a, m, n} : Strokes::Box{a, b, n, m};
    }
  }
  return out;
}

struct StrokeTable {
  Strokes glyphs[std::size(kGlyphs)];
  StrokeTable() {
    for (std::size_t i = 0; i < std::size(kGlyphs); ++i) {
      // Neither direction is better for every glyph, so both are tried and the one with fewer
      // boxes kept; a tie goes to rows.
      const Strokes rows = Join(kGlyphs[i].rows, false), columns = Join(kGlyphs[i].rows, true);
      glyphs[i] = columns.count < rows.count ? columns : rows;
    }
  }
};

// The index must come from GlyphIndex and not be -1, as nothing here checks it.
const Strokes& StrokesOf(int glyph) {
  static const StrokeTable table;  // worked out once, before the first frame of play draws text
  return table.glyphs[glyph];
}

}  // namespace

const unsigned char* BitmapFont::Glyph(char c) {
  const int i = GlyphIndex(c);
  // The rows belong to the constant table, so the pointer stays valid for the whole run.
  return i < 0 ? nullptr : kGlyphs[i].rows;
}

float BitmapFont::Width(std::string_view text, float pixel) {
  if (text.empty()) return 0;
  // The spacing after the last character is left out: 3 characters at pixel 2 are (18 - 1) * 2 =
  // 34 wide. Each char counts, drawn or blank, so a two-byte UTF-8 letter takes two places.
  return (static_cast<float>(text.size()) * kAdvance - 1) * pixel;
}

void BitmapFont::Draw(Canvas& canvas, std::string_view text, float x, float y, float pixel, Rgba color) {
  canvas.NoteText(text);
  if (text.empty()) return;
  canvas.NoteTextBox(x, y, Width(text, pixel), Height(pixel));
  float penX = x;
  for (char c : text) {
    if (const int i = GlyphIndex(c); i >= 0) {
      const Strokes& strokes = StrokesOf(i);
      for (int k = 0; k < strokes.count; ++k) {
        const Strokes::Box& b = strokes.boxes[k];
        canvas.Rect(penX + static_cast<float>(b.col) * pixel, y + static_cast<float>(b.row) * pixel,
                    static_cast<float>(b.w) * pixel, static_cast<float>(b.h) * pixel, color);
      }
    }
    // Outside the test for a glyph, so that a blank still takes its place and the text stays as
    // wide as Width says.
    penX += kAdvance * pixel;
  }
}

void BitmapFont::DrawCentred(Canvas& canvas, std::string_view text, float centreX, float y, float pixel,
                             Rgba color) {
  Draw(canvas, text, centreX - Width(text, pixel) * 0.5f, y, pixel, color);
}

namespace {

// Calls `line` with each line of `text` broken between words to fit `maxWidth`.
template <typename Line>
void EachLine(std::string_view text, float pixel, float maxWidth, Line line) {
  // Each round removes at least one character, the space at the cut if nothing else, so the loop
  // ends. Empty text calls `line` not once.
  while (!text.empty()) {
    std::size_t end = text.size();
    if (BitmapFont::Width(text, pixel) > maxWidth) {
      // The last space that leaves the line within the width, or the first one.
      std::size_t cut = std::string_view::npos;
      // The first space is taken even when the word before it is too wide; later ones only while
      // the line fits. With pixel 1 and maxWidth 50, "AAA BBB CCC" is 65 wide; the cut at 3 moves
      // on to 7, where the line is 41, giving "AAA BBB" and then "CCC".
      for (std::size_t i = text.find(' '); i != std::string_view::npos; i = text.find(' ', i + 1)) {
        if (cut != std::string_view::npos && BitmapFont::Width(text.substr(0, i), pixel) > maxWidth) break;
        cut = i;
      }
      // With no space at all the text goes out whole, wider than maxWidth.
      if (cut != std::string_view::npos) end = cut;
    }
    line(text.substr(0, end));
    // Skips the space at the cut, so the next line doesn't begin with it.
    text = end < text.size() ? text.substr(end + 1) : std::string_view{};
  }
}

}  // namespace

float BitmapFont::DrawWrapped(Canvas& canvas, std::string_view text, float centreX, float y, float pixel,
                              float maxWidth, Rgba color, float lineGap) {
  float at = y;
  EachLine(text, pixel, maxWidth, [&](std::string_view l) {
    DrawCentred(canvas, l, centreX, at, pixel, color);
    at += (kGlyphHeight + lineGap) * pixel;
  });
  // The gap added after the last line is taken off again: two lines at pixel 2 with a gap of 4
  // move `at` by 44 and return 36. Empty text returns 0.
  return at > y ? at - y - lineGap * pixel : 0;
}

// Gives the height DrawWrapped would return for the same text, pixel, width and gap, so a caller
// can lay out before drawing.
float BitmapFont::WrappedHeight(std::string_view text, float pixel, float maxWidth, float lineGap) {
  int lines = 0;
  EachLine(text, pixel, maxWidth, [&](std::string_view) { ++lines; });
  return lines > 0 ? static_cast<float>(lines) * (kGlyphHeight + lineGap) * pixel - lineGap * pixel : 0;
}

// Stops at the first size that fits, so the order of `pixels` matters. "PLAY" is 23 font pixels
// wide: for a maxWidth of 60, sizes 4 and 3 give 92 and 69, and 2 gives 46 and is returned. The
// last size comes back even when it is too wide, and an empty list gives 1.
float BitmapFont::FittingPixel(std::string_view text, float maxWidth, std::initializer_list<float> pixels) {
  float last = 1;
  for (float p : pixels) {
    last = p;
    if (Width(text, p) <= maxWidth) return p;
  }
  return last;
}

}  // namespace Pellmora

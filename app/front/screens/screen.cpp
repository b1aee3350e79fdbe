/*
 * Draws panels and labelled buttons and lays out the three mode buttons, with free functions that
 * keep no state. DrawButton paints its face through DrawPanel and picks its own label size unless
 * the caller passes one, such as the shared size from CommonLabelPixel. ModeButtons and
 * ModeButtonsHeight both ask ModeButtonsInRow for the arrangement, so they agree only when given
 * the same width.
 */
#include "app/front/screens/screen.h"

#include "app/front/draw/bitmap_font.h"
#include "app/front/draw/palette.h"

namespace Pellmora {

void DrawPanel(Canvas& canvas, float x, float y, float w, float h, Rgba face) {
  // A drop shadow only where the face does not cover it: under a see-through face it would show through.
  const Rgba shadow = Palette::WithAlpha(Palette::kBlack, 70);
  // The right strip runs down to y + h + 8 and the bottom one stops at x + w, so they meet without
  // overlapping; an overlap would show darker.
  canvas.Rect(x + w, y + 8, 6, h, shadow);
  canvas.Rect(x + 6, y + h, w - 6, 8, shadow);
  canvas.Rect(x, y, w, h, face);
}

namespace {
float LabelPixel(const Button& b) {
  // Keeps 20 points of the width free; only buttons at least 60 high try size 4.
  return BitmapFont::FittingPixel(b.label, b.rect.w - 20, {b.rect.h >= 60 ? 4.0f : 3.0f, 3, 2});
}
}  // namespace

float CommonLabelPixel(std::initializer_list<const Button*> buttons) {
  // 4 is the largest size LabelPixel offers, so an empty list gives 4.
  float px = 4;
  for (const Button* b : buttons) px = std::min(px, LabelPixel(*b));
  return px;
}

void DrawButton(Canvas& canvas, const Button& b, Rgba face, Rgba ink, float px) {
  if (!b.shown) return;
  const RectF& r = b.rect;
  DrawPanel(canvas, r.x, r.y, r.w, r.h, face);
  Pt corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  canvas.Outline(corners, 4, 3, ink);
  if (px <= 0) px = LabelPixel(b);
  BitmapFont::DrawCentred(canvas, b.label, r.x + r.w * 0.5f, r.y + (r.h - BitmapFont::Height(px)) * 0.5f, px, ink);
}

const char* ModeTitle(GameMode mode) {
  switch (mode) {
    case GameMode::Sheets:
      return "SHEETS";
    case GameMode::Boss:
      return "BOSS";
    // Leaves the switch, so a value outside the enum also reads as ENDLESS.
    case GameMode::Course:
      break;
  }
  return "ENDLESS";
}

namespace {
constexpr float kModeW = 250, kModeH = 72, kModeGap = 36, kModeRowGap = 16;
}  // namespace

// The limit is 618 points: three buttons of 190 and two gaps of 24.
bool ModeButtonsInRow(float width) { return width >= 3 * 190 + 2 * 24; }

// 72 in a row, 3 * 72 + 2 * 16 = 248 in a column.
float ModeButtonsHeight(float width) { return ModeButtonsInRow(width) ? kModeH : 3 * kModeH + 2 * kModeRowGap; }

std::array<Button, 3> ModeButtons(float centreX, float top, float width) {
  std::array<Button, 3> b{Button{"Mode1Btn", ModeTitle(GameMode::Course)}, Button{"Mode2Btn", ModeTitle(GameMode::Sheets)},
                          Button{"Mode3Btn", ModeTitle(GameMode::Boss)}};
  if (ModeButtonsInRow(width)) {
    // The wide gap needs 822 points. At 700 the gap is 24 and each button (700 - 48) / 3, about
    // 217 wide.
    const float gap = width >= 3 * kModeW + 2 * kModeGap ? kModeGap : 24;
    const float w = std::min(kModeW, (width - 2 * gap) / 3);
    const float x = centreX - (3 * w + 2 * gap) * 0.5f;
    for (int i = 0; i < 3; ++i)
      b[static_cast<std::size_t>(i)].rect = {x + static_cast<float>(i) * (w + gap), top, w, kModeH};
  } else {
    const float w = std::min(380.0f, width);
    for (int i = 0; i < 3; ++i)
      b[static_cast<std::size_t>(i)].rect = {centreX - w * 0.5f, top + static_cast<float>(i) * (kModeH + kModeRowGap), w, kModeH};
  }
  return b;
}

void DrawModeButtons(Canvas& canvas, const std::array<Button, 3>& buttons) {
  // Each mode has its own colour from the colour-blind-safe set, and its own word.
  const Rgba faces[3] = {Palette::kSkyBlue, Palette::kOrange, Palette::kReddishPurple};
  for (std::size_t i = 0; i < 3; ++i) {
    DrawButton(canvas, buttons[i], faces[i], Palette::kInk);
    const RectF& r = buttons[i].rect;
    // The second element ends the string; the digits follow the order ModeButtons builds.
    char key[2] = {static_cast<char>('1' + i), 0};
    BitmapFont::Draw(canvas, key, r.x + 8, r.y + 6, 2, Palette::kInk);  // its keyboard key
  }
}

// Calls chain by passing the returned count as the next `at`. Once `out` is full, further buttons
// are dropped silently.
std::size_t AddShown(const Button* buttons, std::size_t count, const Button** out, std::size_t at, std::size_t max) {
  for (std::size_t i = 0; i < count && at < max; ++i)
    if (buttons[i].shown) out[at++] = &buttons[i];
  return at;
}

// A hidden button gives null just like an unknown name. The result points into the caller's array.
const Button* FindIn(const Button* buttons, std::size_t count, std::string_view name) {
  for (std::size_t i = 0; i < count; ++i)
    if (buttons[i].name == name && buttons[i].shown) return &buttons[i];
  return nullptr;
}

}  // namespace Pellmora

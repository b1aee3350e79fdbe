/*
 * Draws the numbers, pause button and running power-ups over a run, and turns input into pause or
 * dash requests to the host. The button's rectangle is set in Init and again in every Update, so
 * it follows the window's width before a tap is tested; Draw uses it as Update left it.
 * DrawScoreAndCoins keeps no state of its own and reads the score and coin services afresh on each
 * call.
 */
#include "app/window/in_game_screen.h"

#include <algorithm>
#include <cstdio>

#include "app/window/bitmap_font.h"
#include "app/window/look_painter.h"
#include "app/window/palette.h"
#include "app/window/power_up_timers.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"

namespace Pellmora {

namespace {

// `s` is half the gem's width. The corners run in order around the shape, as the polygon and its
// outline need; with s = 12 it is 24 wide and reaches from 9.6 above y to 12 below.
void SmallGem(Canvas& c, float x, float y, float s) {
  Pt gem[5] = {{x - s, y - s * 0.2f}, {x - s * 0.5f, y - s * 0.8f}, {x + s * 0.5f, y - s * 0.8f}, {x + s, y - s * 0.2f}, {x, y + s}};
  c.ConvexPolygon(gem, 5, Palette::kSkyBlue);
  c.Outline(gem, 5, 2, Palette::kInk);
}

// Fits the look into a square of `px` pixels centred on (cx, cy); without a look, a yellow disc of
// the same width stands in.
void DrawIcon(Canvas& c, const Look* look, float cx, float cy, float px, float time) {
  if (!look) {
    c.Circle({cx, cy}, px * 0.5f, Palette::kYellow);
    return;
  }
  // Scaling by the longer side keeps the proportions: a 2 by 1 look at 44 pixels gets 22 pixels a
  // unit and covers 44 by 22.
  float unit = px / std::max(look->size.x, look->size.y);
  LookPlacement place;
  // The origin is the pivot, not the middle, so it is shifted from the centre by the pivot's
  // offset. Look y points up and screen y down, hence the minus here and in `ay`: a pivot of (0.5,
  // 0) lands at the bottom centre.
  place.origin = {cx + (look->pivot.x - 0.5f) * look->size.x * unit, cy - (look->pivot.y - 0.5f) * look->size.y * unit};
  place.ax = {unit, 0};
  place.ay = {0, -unit};
  place.pixelsPerUnit = unit;
  PaintLook(c, *look, place, Color{1, 1, 1, 1}, LookMotion{time, 3});
}

}  // namespace

void DrawScoreAndCoins(UiContext& ui) {
  Canvas& c = ui.canvas;
  char text[48];
  // Dark cards under the numbers keep them readable over sky, stone and sheet alike.
  const Rgba card = Palette::WithAlpha(Palette::kInk, 120);
  c.Rect(12, 12, 150, 94, card);
  BitmapFont::Draw(c, "SCORE", 24, 18, 2, Palette::kYellow);
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(ScoreKeeper::Instance().Current()));
  BitmapFont::Draw(c, text, 27, 39, 6, Palette::WithAlpha(Palette::kInk, 110));
  BitmapFont::Draw(c, text, 24, 36, 6, Palette::kWhite);
  std::snprintf(text, sizeof text, "BEST %lld", static_cast<long long>(ScoreKeeper::Instance().Best()));
  BitmapFont::Draw(c, text, 24, 86, 2, Palette::kWhite);
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(CoinWallet::Instance().Total()));
  float w = BitmapFont::Width(text, 4);
  // The coin count is anchored on its right, so longer numbers grow leftward. The card ends at
  // ui.width - 80, 6 pixels short of the pause button.
  float x = ui.width - 96 - w;
  c.Rect(x - 46, 16, w + 62, 58, card);
  BitmapFont::Draw(c, text, x + 2, 30, 4, Palette::WithAlpha(Palette::kInk, 110));
  BitmapFont::Draw(c, text, x, 28, 4, Palette::kWhite);
  SmallGem(c, x - 24, 42, 12);
}

void InGameScreen::Init(UiContext& ui) {
  pause.rect = {ui.width - 74, 18, 56, 56};
  shownAt = ui.time;
}

void InGameScreen::Update(UiContext& ui, const FrameInput& in) {
  pause.rect = {ui.width - 74, 18, 56, 56};
  // Pausing returns at once, so a tap or Space from the same frame does not also dash.
  if (in.pauseKey) {
    ui.host.Pause();
    return;
  }
  if (in.tap) {
    if (pause.Hit(in.tapAt))
      ui.host.Pause();
    else
      ui.host.Dash(false);
  }
  // The argument tells the host the source of the dash: true for Space, false for a tap.
  if (in.space) ui.host.Dash(true);
}

void InGameScreen::Draw(UiContext& ui) {
  Canvas& c = ui.canvas;
  DrawScoreAndCoins(ui);
  DrawButton(c, pause, Palette::WithAlpha(Palette::kPanel, 200), Palette::kInk);

  // Running power-ups along the top, each with its icon and what it has left.
  float x = ui.width * 0.5f - 180;
  char text[16];
  for (const RunningPowerUp& k : ui.timers.Kinds()) {
    // Skipped kinds do not advance x, so the running ones close up. Panels are 112 wide with gaps
    // of 12, so three fill 360 pixels, centred.
    if (!k.running) continue;
    DrawPanel(c, x, 16, 112, 64, Palette::WithAlpha(Palette::kPanel, 210));
    DrawIcon(c, k.look, x + 30, 48, 44, ui.time);
    // A count of zero or more means the power-up is measured in steps; a negative one means
    // seconds.
    if (k.stepsLeft >= 0)
      std::snprintf(text, sizeof text, "X%d", k.stepsLeft);
    else
      std::snprintf(text, sizeof text, "%.1f", static_cast<double>(k.secondsLeft));
    BitmapFont::Draw(c, text, x + 58, 30, 3, Palette::kInk);
    BitmapFont::Draw(c, k.label, x + 58, 58, 1.5f, Palette::kInk);
    x += 124;
  }
  // ScreenSet::Resume does not run Init again, so going on after a pause does not restart this
  // hint.
  if (ui.time - shownAt < 3.0f)
    BitmapFont::DrawCentred(c, "TAP OR SPACE TO DASH", ui.width * 0.5f, ui.height - 60, 3, Palette::kWhite);
}

const Button* InGameScreen::FindButton(std::string_view name) const { return name == pause.name ? &pause : nullptr; }

}  // namespace Pellmora

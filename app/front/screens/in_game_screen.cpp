#include "app/front/screens/in_game_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/front/draw/bitmap_font.h"
#include "app/front/draw/look_painter.h"
#include "app/front/draw/palette.h"
#include "app/front/draw/play_under.h"
#include "app/front/screens/power_up_timers.h"
#include "gameplay/flow/game_manager.h"
#include "platform/services/services.h"

namespace Pellmora {

namespace {

// The light panels are opaque in play: at nearly full cover little showed through them anyway, and
// blending costs a software rasteriser more than filling.
constexpr Rgba kPlayPanel = Palette::WithAlpha(Palette::kPanel, 255);

// The card's gem in whole-pixel rows, like the letters beside it: upright rectangles keep the card's
// tiles on Mesa's fast path, where a slanted edge would send them, text and all, down the slow one.
void SmallGem(Canvas& c, float x, float y, float s) {
  constexpr float kRow = 2, kEdge = 2;
  const float top = y - s * 0.8f, girdle = y - s * 0.2f, tip = y + s;
  auto halfWidth = [&](float v) {
    return v < girdle ? s * (0.5f + 0.5f * (v - top) / (girdle - top)) : s * (tip - v) / (tip - girdle);
  };
  x = std::round(x);
  for (int pass = 0; pass < 2; ++pass) {
    // The ink first, a pixel row wider all round, then the face inside it.
    const float grow = pass == 0 ? kEdge : 0;
    const Rgba colour = pass == 0 ? Palette::kInk : Palette::kSkyBlue;
    for (float v = std::round(top) - grow; v < tip - kRow * 0.5f + grow; v += kRow) {
      const float hw = std::round(std::max(0.0f, halfWidth(std::clamp(v + kRow * 0.5f, top, tip))) + grow);
      if (hw > 0) c.Rect(x - hw, v, 2 * hw, kRow, colour);
    }
  }
}

void DrawIcon(Canvas& c, const Look* look, float cx, float cy, float px, float time) {
  if (!look) {
    c.Circle({cx, cy}, px * 0.5f, Palette::kYellow);
    return;
  }
  PaintLook(c, *look, FittedPlacement(*look, {cx, cy}, px), Color{1, 1, 1, 1}, LookMotion{time, 3});
}

}  // namespace

const char* ModeHint(GameMode mode) {
  switch (mode) {
    case GameMode::Sheets:
      return "DASH INTO THE SHEETS - GEARS KILL, A MISS HITS THE WALL";
    case GameMode::Boss:
      return "DASH INTO THE BOSS WHEN IT IS DOWN - A MISS HITS THE WALL";
    case GameMode::Course:
      break;
  }
  return "TAP TO DASH THROUGH A GAP - THE STONES KILL";
}

const char* PowerUpSaying(const PowerUpTimers& timers) {
  const RunningPowerUp* newest = nullptr;
  for (const RunningPowerUp& k : timers.Kinds())
    if (k.running && k.secondsRunning < kPowerUpSaySeconds && (!newest || k.secondsRunning < newest->secondsRunning))
      newest = &k;
  return newest ? newest->effect : nullptr;
}

namespace {

void DrawLineCard(Canvas& c, const LineCard& card, const char* text, float opacity = 1) {
  const auto faded = [opacity](Rgba colour) {
    return Palette::WithAlpha(colour, static_cast<uint8_t>(static_cast<float>(colour.a) * opacity + 0.5f));
  };
  c.Rect(card.box.x, card.box.y, card.box.w, card.box.h, faded(Palette::WithAlpha(Palette::kInk, 170)));
  BitmapFont::DrawWrapped(c, text, card.box.x + card.box.w * 0.5f, card.textY, card.px, card.room, faded(Palette::kWhite));
}

// A line on a dark card, centred across the screen, from `y` down (or ending at `y` with `above`).
void DrawLineCard(Canvas& c, float width, float y, const char* text, bool above = false) {
  DrawLineCard(c, LineCard::At(width, y, text, above), text);
}

}  // namespace

LineCard LineCard::At(float width, float y, const char* text, bool above) {
  LineCard card;
  card.room = width - 40;
  card.px = BitmapFont::FittingPixel(text, card.room, {3, 2});
  const float w = std::min(BitmapFont::Width(text, card.px), card.room) + 32;
  const float h = BitmapFont::WrappedHeight(text, card.px, card.room);
  if (above) y -= h;
  card.textY = y;
  card.box = {width * 0.5f - w * 0.5f, y - kPad, w, h + 2 * kPad};
  return card;
}

LineCard HintCard(float width, float height, RectF band, const char* text) {
  const float below = height - (band.y + band.h);
  if (below >= 120) return LineCard::At(width, band.y + band.h + 40, text);
  // Along the picture's bottom, on the ground strip: as low as it goes, under the cube's lowest bounce,
  // and from the left, under the cube, clear of the right side, where the sheets' gears, the boss and
  // the wall come down to the ground.
  LineCard card = LineCard::At(width * kHintShare, 0, text);
  const float dx = kHintMargin * 2 - card.box.x, dy = height - kHintMargin - (card.box.y + card.box.h);
  card.box.x += dx;
  card.box.y += dy;
  card.textY += dy;
  return card;
}

HudLayout HudLayout::For(long long coins) {
  HudLayout h;
  char text[32];
  std::snprintf(text, sizeof text, "%lld", coins);
  const float w = BitmapFont::Width(text, 4);
  h.coinCard = {h.scoreCard.x + h.scoreCard.w + 10, 12, w + 62, 58};
  h.pauseButton = {h.coinCard.x + h.coinCard.w + 10, 13, 56, 56};
  return h;
}

TimerCard TimerCard::At(float x, float y, const char* value, const char* label) {
  constexpr float kTextX = 58, kPad = 10, kValuePx = 3, kLabelPx = 2;
  const float valueW = BitmapFont::Width(value, kValuePx), labelW = BitmapFont::Width(label, kLabelPx);
  TimerCard t;
  t.value = {x + kTextX, y + 12, valueW, BitmapFont::Height(kValuePx)};
  t.label = {x + kTextX, y + 40, labelW, BitmapFont::Height(kLabelPx)};
  t.card = {x, y, kTextX + std::max(valueW, labelW) + kPad, 64};
  return t;
}

void DrawScoreAndCoins(UiContext& ui) {
  Canvas& c = ui.canvas;
  char text[48];
  const long long coins = static_cast<long long>(ui.player.wallet.Total());
  const HudLayout hud = HudLayout::For(coins);
  // Dark cards under the numbers keep them readable over sky, stone and sheet alike.
  const Rgba card = Palette::WithAlpha(Palette::kInk, 120);
  const RectF& s = hud.scoreCard;
  c.Rect(s.x, s.y, s.w, s.h, card);
  BitmapFont::Draw(c, "SCORE", 24, 18, 2, Palette::kYellow);
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(ui.player.score.Current()));
  BitmapFont::Draw(c, text, 27, 39, 6, Palette::WithAlpha(Palette::kInk, 110));
  BitmapFont::Draw(c, text, 24, 36, 6, Palette::kWhite);
  std::snprintf(text, sizeof text, "BEST %lld", static_cast<long long>(ui.player.score.Best()));
  BitmapFont::Draw(c, text, 24, 86, 2, Palette::kWhite);
  const RectF& k = hud.coinCard;
  c.Rect(k.x, k.y, k.w, k.h, card);
  std::snprintf(text, sizeof text, "%lld", coins);
  const float x = k.x + 46;
  BitmapFont::Draw(c, text, x + 2, k.y + 16, 4, Palette::WithAlpha(Palette::kInk, 110));
  BitmapFont::Draw(c, text, x, k.y + 14, 4, Palette::kWhite);
  SmallGem(c, k.x + 22, k.y + 28, 12);
}

void InGameScreen::Init(UiContext& ui) {
  pause.rect = HudLayout::For(ui.player.wallet.Total()).pauseButton;
  shownAt = lastDrawn = ui.time;
  hintOpacity = 1;
}

Answer InGameScreen::Update(UiContext& ui, const FrameInput& in) {
  pause.rect = HudLayout::For(ui.player.wallet.Total()).pauseButton;
  if (in.pauseKey || (in.tap && pause.Hit(in.tapAt))) return Choice::Pause{};
  if (in.tap) return Choice::Dash{DashFrom::Tap};
  if (in.space) return Choice::Dash{DashFrom::Space};
  return Nothing();
}

void InGameScreen::Draw(UiContext& ui) {
  Canvas& c = ui.canvas;
  DrawScoreAndCoins(ui);
  pause.rect = HudLayout::For(ui.player.wallet.Total()).pauseButton;
  DrawButton(c, pause, kPlayPanel, Palette::kInk);

  // Running power-ups along the top, each with its icon and what it has left; where the score's
  // cards leave too little room beside them (a narrow screen), in rows under them.
  const HudLayout hud = HudLayout::For(ui.player.wallet.Total());
  const float rowStart = ui.width * 0.5f - 160 < hud.pauseButton.x + hud.pauseButton.w + 12 ? 12 : ui.width * 0.5f - 160;
  float x = rowStart, y = rowStart == 12 ? hud.scoreCard.y + hud.scoreCard.h + 12 : TimerCard::kTop;
  char text[16];
  for (const RunningPowerUp& k : ui.timers.Kinds()) {
    if (!k.running) continue;
    if (k.stepsLeft >= 0)
      std::snprintf(text, sizeof text, "X%d", k.stepsLeft);
    else
      std::snprintf(text, sizeof text, "%.1f", static_cast<double>(k.secondsLeft));
    TimerCard t = TimerCard::At(x, y, text, k.label);
    if (t.card.x + t.card.w > ui.width - 12 && x > rowStart) {
      x = rowStart;
      y += t.card.h + 12;
      t = TimerCard::At(x, y, text, k.label);
    }
    DrawPanel(c, t.card.x, t.card.y, t.card.w, t.card.h, kPlayPanel);
    DrawIcon(c, k.look, x + 30, y + 32, 44, ui.time);
    BitmapFont::Draw(c, text, t.value.x, t.value.y, 3, Palette::kInk);
    BitmapFont::Draw(c, k.label, t.label.x, t.label.y, 2, Palette::kInk);
    x += t.card.w + 12;
  }
  // The mode's hint until the player has scored in it once; after that a short reminder of the tap.
  // Under the world's view when the screen has room there (upright), else over its bottom.
  // Under the pause screen they would show through its buttons; they wait for the play to go on.
  const float sinceDrawn = std::max(0.0f, ui.time - lastDrawn);
  lastDrawn = ui.time;
  if (ui.covered) return;
  const char* hint = nullptr;
  if (!ui.view.ScoredIn(static_cast<int>(ui.playerRun.gameMode)) && ui.player.score.Current() == 0)
    hint = ModeHint(ui.playerRun.gameMode);
  else if (ui.time - shownAt < 3.0f)
    hint = ui.view.TouchInput() ? "TAP TO DASH" : "TAP OR SPACE TO DASH";
  if (hint) {
    // The play goes first: while the cube or anything it can meet is under the card (a sheet's lowest
    // gear, a column passing), the hint is gone; clear again, it comes back within a third of a second.
    const LineCard card = HintCard(ui.width, ui.height, ui.band, hint);
    const float u = ui.stage.uiScale;
    const RectF logical{card.box.x * u, card.box.y * u, card.box.w * u, card.box.h * u};
    const bool playUnder = ui.shown && PlayMeets(*ui.shown, ui.painter, View::Of(*ui.shown, ui.stage), logical);
    hintOpacity = playUnder ? 0.0f : std::min(1.0f, hintOpacity + sinceDrawn * 3.0f);
    if (hintOpacity > 0) DrawLineCard(c, card, hint, hintOpacity);
  }
  // What a power-up does, over the world's view: above it where there is room.
  if (const char* saying = PowerUpSaying(ui.timers)) {
    if (ui.band.y >= 200)
      DrawLineCard(c, ui.width, ui.band.y - 30, saying, true);
    else
      DrawLineCard(c, ui.width, std::max(100.0f, y + 76), saying);
  }
}

const Button* InGameScreen::FindButton(std::string_view name) const { return name == pause.name ? &pause : nullptr; }

}  // namespace Pellmora

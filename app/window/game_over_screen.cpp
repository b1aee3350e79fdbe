/*
 * Shows the end of a run: score, best score and coins on a panel, with buttons to retry, go home
 * or pick a mode. Update and Draw both begin with Layout, so taps are tested against the same
 * rectangles that get drawn, even after the window changes size. Init notes the time from which
 * Update counts its retry guard.
 */
#include "app/window/game_over_screen.h"

#include <cstdio>

#include "app/window/bitmap_font.h"
#include "app/window/palette.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"

namespace Pellmora {

// Restart and home form a centred row 460 pixels wide with a gap of 20: at a width of 1280,
// restart covers 410 to 690 and home 710 to 870.
void GameOverScreen::Layout(const UiContext& ui) {
  restart.rect = {ui.width * 0.5f - 230, ui.height * 0.5f + 60, 280, 72};
  home.rect = {ui.width * 0.5f + 70, ui.height * 0.5f + 60, 160, 72};
  modes = ModeButtons(ui.width, ui.height * 0.86f);
}

void GameOverScreen::Init(UiContext& ui) {
  Layout(ui);
  shownAt = ui.time;
}

void GameOverScreen::Update(UiContext& ui, const FrameInput& in) {
  Layout(ui);
  // Each branch returns, so a frame sends the host one request and a tap on home cannot fall
  // through to the retry at the end.
  if (in.restartKey) {
    ui.host.Restart();
    return;
  }
  if (in.modeKey >= 0) {
    ui.host.PressModeButton(modes[static_cast<std::size_t>(in.modeKey)].name);
    return;
  }
  if (in.tap) {
    if (home.Hit(in.tapAt)) {
      ui.host.GoHome();
      return;
    }
    if (restart.Hit(in.tapAt)) {
      ui.host.Restart();
      return;
    }
    for (const Button& b : modes)
      if (b.Hit(in.tapAt)) {
        ui.host.PressModeButton(b.name);
        return;
      }
  }
  // A tap off the buttons, or Space, retries only once kRetryGuard has passed, so a late dash does
  // not skip the screen. The buttons and the restart key do not wait.
  if ((in.tap || in.space) && ui.time - shownAt >= kRetryGuard) ui.host.Restart();
}

void GameOverScreen::Draw(UiContext& ui) {
  Layout(ui);
  Canvas& c = ui.canvas;
  c.Rect(0, 0, ui.width, ui.height, Palette::kShade);
  float pw = 560, ph = 380, px = ui.width * 0.5f - pw * 0.5f, py = ui.height * 0.5f - 250;
  DrawPanel(c, px, py, pw, ph, Palette::kPanel);
  c.Rect(px, py, pw, 12, Palette::kVermillion);
  BitmapFont::DrawCentred(c, "GAME OVER", ui.width * 0.5f, py + 36, 7, Palette::kInk);
  const long long score = ScoreKeeper::Instance().Current(), best = ScoreKeeper::Instance().Best();
  char text[48];
  std::snprintf(text, sizeof text, "SCORE %lld", score);
  BitmapFont::DrawCentred(c, text, ui.width * 0.5f, py + 120, 5, Palette::kInk);
  // Equality counts as a new best: 12 against 12 prints NEW BEST 12. The score > 0 test keeps 0
  // against 0 at BEST 0.
  std::snprintf(text, sizeof text, score > 0 && score >= best ? "NEW BEST %lld" : "BEST %lld", best);
  BitmapFont::DrawCentred(c, text, ui.width * 0.5f, py + 170, 3, score > 0 && score >= best ? Palette::kVermillion : Palette::kInk);
  std::snprintf(text, sizeof text, "COINS %lld", static_cast<long long>(CoinWallet::Instance().Total()));
  BitmapFont::DrawCentred(c, text, ui.width * 0.5f, py + 205, 3, Palette::kBlue);
  DrawButton(c, restart, Palette::kYellow, Palette::kInk);
  DrawButton(c, home, Palette::kPanel, Palette::kInk);
  BitmapFont::DrawCentred(c, "TAP OR SPACE TO RETRY", ui.width * 0.5f, restart.rect.y + restart.rect.h + 10, 2,
                          Palette::kInk);
  BitmapFont::DrawCentred(c, "OR PLAY ANOTHER MODE", ui.width * 0.5f, ui.height * 0.86f - 62, 2, Palette::kWhite);
  DrawModeButtons(c, modes);
}

const Button* GameOverScreen::FindButton(std::string_view name) const {
  if (name == restart.name) return &restart;
  if (name == home.name) return &home;
  return FindIn(modes.data(), modes.size(), name);
}

}  // namespace Pellmora

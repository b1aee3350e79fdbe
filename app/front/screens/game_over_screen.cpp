#include "app/front/screens/game_over_screen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/front/boards/board_desk.h"
#include "app/front/draw/bitmap_font.h"
#include "app/front/draw/palette.h"
#include "app/run/calendar.h"
#include "gameplay/flow/game_manager.h"
#include "platform/services/services.h"

namespace Pellmora {

namespace {

// The card's rows from its top: the title, what hit, the score, the best, the coins, the buttons.
constexpr float kHitY = 15, kScoreY = 51, kBestY = 101, kCoinsY = 136, kButtonsY = 181, kButtonH = 72;
constexpr float kPanelBelowButtons = kButtonH + 10 + 14 + 24;  // the buttons, the retry line, the margin
constexpr float kAnotherH = 14 + 18;                            // "OR PLAY ANOTHER MODE" and its gap

}  // namespace

// The card above the mode buttons, or beside them on a short, wide screen (a phone held across).
void GameOverScreen::Layout(const UiContext& ui) {
  const bool side = ui.Short();
  const float colW = side ? ui.width * 0.5f - 32 : ui.width - 32;
  const float pw = std::min(560.0f, colW);
  gameOverPx = std::clamp(std::floor((pw - 40) / 53), 3.0f, 7.0f);
  const float top = 30 + BitmapFont::Height(gameOverPx);  // the rows below the title start here
  const float ph = top + kButtonsY + kPanelBelowButtons;
  const float modesW = side ? colW : ui.width - 32;
  const float modesH = kAnotherH + ModeButtonsHeight(modesW);
  float px, py, mx, my;
  if (side) {
    px = 16 + (colW - pw) * 0.5f;
    py = std::max(16.0f, (ui.height - ph) * 0.5f);
    mx = ui.width * 0.75f;
    my = std::max(16.0f, (ui.height - modesH) * 0.5f);
  } else {
    const auto tops = Stack(std::array<float, 2>{ph, modesH}, 16, ui.height - 16, 80);
    px = ui.width * 0.5f - pw * 0.5f;
    py = tops[0];
    mx = ui.width * 0.5f;
    my = tops[1];
  }
  panel = {px, py, pw, ph};
  const float by = py + top + kButtonsY, inner = pw - 60;
  submit.shown = ui.view.Board() != nullptr;
  if (submit.shown) {
    // RETRY, SUBMIT and HOME in the row.
    const float room = inner - 32;
    const float rw = std::floor(room * 0.38f), sw = std::floor(room * 0.34f), hw = room - rw - sw;
    const float bx = px + (pw - room - 32) * 0.5f;
    restart.rect = {bx, by, rw, kButtonH};
    submit.rect = {bx + rw + 16, by, sw, kButtonH};
    home.rect = {bx + rw + sw + 32, by, hw, kButtonH};
  } else {
    const float rw = std::min(280.0f, inner * 0.62f), hw = std::min(160.0f, inner - rw);
    const float bx = px + (pw - rw - 20 - hw) * 0.5f;
    restart.rect = {bx, by, rw, kButtonH};
    home.rect = {bx + rw + 20, by, hw, kButtonH};
  }
  another = {mx, my};
  modes = ModeButtons(mx, my + kAnotherH, modesW);
}

void GameOverScreen::Init(UiContext& ui) {
  Layout(ui);
  shownAt = ui.time;
}

Answer GameOverScreen::Update(UiContext& ui, const FrameInput& in) {
  Layout(ui);
  if (in.restartKey) return Choice::Restart{};
  if (in.modeKey >= 0) return Choice::Mode{in.modeKey};
  if (in.tap) {
    if (home.Hit(in.tapAt)) return Choice::Home{};
    if (restart.Hit(in.tapAt)) return Choice::Restart{};
    // SUBMIT waits out the guard: the tap that ended the run does not open the name entry.
    if (submit.Hit(in.tapAt))
      return ui.view.CanSubmit() && ui.time - shownAt >= kRetryGuard ? Answer(Choice::Submit{}) : Nothing();
    for (std::size_t i = 0; i < modes.size(); ++i)
      if (modes[i].Hit(in.tapAt)) return Choice::Mode{static_cast<int>(i)};
  }
  if ((in.tap || in.space) && ui.time - shownAt >= kRetryGuard) return Choice::Restart{};
  return Nothing();
}

void GameOverScreen::Answered(UiContext& ui) { Layout(ui); }

namespace {

// A shower of paper bits in the colour-blind-safe colours, falling from the top for a new best.
void DrawConfetti(Canvas& c, float width, float t) {
  const Rgba colours[5] = {Palette::kYellow, Palette::kSkyBlue, Palette::kOrange, Palette::kBluishGreen,
                                Palette::kReddishPurple};
  for (int i = 0; i < 48; ++i) {
    const float fi = static_cast<float>(i);
    const float start = std::fmod(fi * 0.37f, 1.0f) * 1.2f;  // staggered, so they do not fall as one sheet
    const float age = t - start;
    if (age < 0) continue;
    const float x = std::fmod(fi * 97.0f, width) + 30.0f * std::sin(age * 3.0f + fi);
    const float y = -20.0f + age * (160.0f + std::fmod(fi * 53.0f, 90.0f));
    const float w = 10.0f, h = 6.0f + 4.0f * std::fabs(std::sin(age * 6.0f + fi));
    c.Rect(x, y, w, h, colours[i % 5]);
  }
}

// SUBMIT's label and the line under the buttons for what became of the run sent; the line is empty
// while nothing was sent.
const char* SubmitWords(const BoardDesk& desk, bool canSubmit, char* line, std::size_t size) {
  const BoardDesk::Submission& s = desk.LastSubmission();
  line[0] = '\0';
  switch (s.state) {
    case BoardDesk::Sent::None:
      return canSubmit ? "SUBMIT" : "NOT SENT";
    case BoardDesk::Sent::Sending:
      std::snprintf(line, size, "SENDING THE RUN TO THE BOARD...");
      return "SENDING";
    case BoardDesk::Sent::Ranked:
      if (s.answer.dailyRank > 0)
        std::snprintf(line, size, "RANK %d ON THE BOARD, %d TODAY", s.answer.rank, s.answer.dailyRank);
      else
        std::snprintf(line, size, "RANK %d ON THE BOARD", s.answer.rank);
      return "SENT";
    case BoardDesk::Sent::Refused: {
      std::snprintf(line, size, "REFUSED: %s", s.answer.reason.c_str());
      for (char* c = line; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
      return canSubmit ? "SUBMIT" : "REFUSED";
    }
    case BoardDesk::Sent::NoNetwork:
      std::snprintf(line, size, s.kept ? "NO NETWORK: KEPT, SENT WHEN THE BOARD ANSWERS"
                                       : "NO NETWORK: THE RUN IS TOO LONG TO KEEP");
      return s.kept ? "KEPT" : "SUBMIT";
    case BoardDesk::Sent::Later:
      std::snprintf(line, size, s.kept ? "THE BOARD IS BUSY: KEPT, SENT LATER" : "THE BOARD IS BUSY: TRY AGAIN");
      return s.kept ? "KEPT" : "SUBMIT";
  }
  return "SUBMIT";
}

}  // namespace

void GameOverScreen::Draw(UiContext& ui) {
  Layout(ui);
  Canvas& c = ui.canvas;
  c.Rect(0, 0, ui.width, ui.height, Palette::kShade);
  // A new best's confetti falls over the dimmed world but behind the card and the buttons, which stay
  // whole to read and to press.
  const long long score = ui.player.score.Current(), best = ui.player.score.Best();
  const bool newBest = score > 0 && score >= best;
  if (newBest && !ui.view.ReducedMotion()) DrawConfetti(c, ui.width, ui.time - shownAt);
  const float px = panel.x, py = panel.y, pw = panel.w, cx = px + pw * 0.5f, room = pw - 20;
  DrawPanel(c, px, py, pw, panel.h, Palette::kPanel);
  c.Rect(px, py, pw, 12, Palette::kVermillion);
  BitmapFont::DrawCentred(c, "GAME OVER", cx, py + 30, gameOverPx, Palette::kInk);
  const float top = py + 30 + BitmapFont::Height(gameOverPx);
  char text[64];
  auto line = [&](const char* t, float y, float px0, Rgba colour) {
    BitmapFont::DrawCentred(c, t, cx, y, BitmapFont::FittingPixel(t, room, {px0, 3, 2}), colour);
  };
  if (ui.deathCause[0]) {
    std::snprintf(text, sizeof text, "HIT %s", ui.deathCause);
    line(text, top + kHitY, 3, Palette::kVermillion);
  }
  std::snprintf(text, sizeof text, "SCORE %lld", score);
  line(text, top + kScoreY, 5, Palette::kInk);
  const char* modeName = ModeTitle(ui.playerRun.gameMode);
  bool newLineBest = newBest;
  if (const std::optional<int64_t> day = ui.view.Daily()) {
    // The day's course: its own best of the day, with its date.
    const long long dayBest = ui.view.DailyBest(static_cast<int>(ui.playerRun.gameMode));
    newLineBest = score > 0 && score >= dayBest;
    const std::string date = DateText(*day);
    if (newLineBest)
      std::snprintf(text, sizeof text, "NEW DAILY BEST! %s", date.c_str());
    else
      std::snprintf(text, sizeof text, "DAILY %s BEST %lld", date.c_str(), dayBest);
  } else if (newBest) {
    std::snprintf(text, sizeof text, "NEW %s BEST!", modeName);
  } else {
    std::snprintf(text, sizeof text, "%s BEST %lld", modeName, best);
  }
  line(text, top + kBestY, 3, newLineBest ? Palette::kVermillion : Palette::kInk);
  // The wallet, with what this run put in it.
  std::snprintf(text, sizeof text, "COINS %lld (+%lld)", static_cast<long long>(ui.player.wallet.Total()),
                static_cast<long long>(ui.view.RunCoins()));
  line(text, top + kCoinsY, 3, Palette::kBlue);
  DrawButton(c, restart, Palette::kYellow, Palette::kInk);
  DrawButton(c, home, Palette::kPanel, Palette::kInk);
  const char* under = ui.view.TouchInput() ? "TAP TO RETRY" : "TAP OR SPACE TO RETRY";
  if (const BoardDesk* desk = ui.view.Board()) {
    const bool can = ui.view.CanSubmit();
    submit.label = SubmitWords(*desk, can, submitLine, sizeof submitLine);
    DrawButton(c, submit, can ? Palette::kSkyBlue : Palette::kPanel, Palette::kInk, CommonLabelPixel({&restart, &submit, &home}));
    if (submitLine[0]) under = submitLine;
  }
  // The board's answer may be long: it goes down to a small size rather than past the card.
  BitmapFont::DrawCentred(c, under, cx, restart.rect.y + restart.rect.h + 10,
                          BitmapFont::FittingPixel(under, room, {2, 1.5f, 1}), Palette::kInk);
  BitmapFont::DrawCentred(c, "OR PLAY ANOTHER MODE", another.x, another.y, 2, Palette::kWhite);
  DrawModeButtons(c, modes);
}

std::size_t GameOverScreen::Controls(const Button** out, std::size_t max) const {
  std::size_t n = AddShown(&restart, 1, out, 0, max);
  n = AddShown(&submit, 1, out, n, max);
  n = AddShown(&home, 1, out, n, max);
  return AddShown(modes.data(), modes.size(), out, n, max);
}

const Button* GameOverScreen::FindButton(std::string_view name) const {
  if (name == restart.name) return &restart;
  if (name == home.name) return &home;
  if (name == submit.name && submit.shown) return &submit;
  return FindIn(modes.data(), modes.size(), name);
}

}  // namespace Pellmora

/*
 * Lays out, drives and draws the boards screen. Layout works out the rectangles afresh from the
 * window size and the chosen board, and Init, Update and Draw each begin with it, so taps are
 * tested against the same places that are drawn. Update turns a tap into a new mode or day choice,
 * kept here, or into an answer for the front end. Draw then reads the table for that choice from
 * the desk and shows either its rows or one line saying why there are none.
 */
#include "app/front/screens/boards_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/front/boards/board_desk.h"
#include "app/front/draw/bitmap_font.h"
#include "app/front/draw/palette.h"
#include "app/run/calendar.h"

namespace Pellmora {

// The tabs over the list, BACK under it; the list in two columns of ten where the screen is wide. Where
// that is too tall for the screen (a phone held across), BACK and WATCH go beside who the player is, and
// the rows close up as far as a row's text allows.
void BoardsScreen::Layout(const UiContext& ui) {
  const float pw = std::min(ui.width - 24, 980.0f);
  const bool twoColumns = pw >= 760;
  const float rows = twoColumns ? 10 : 20;
  // In one column the rows shrink with the height: 800 gives floor(470 / 20) = 23. The 14 minimum
  // is what can still push the panel past the screen, below a height of 570.
  rowH = twoColumns ? 24 : std::clamp(std::floor((ui.height - 330) / 20), 14.0f, 24.0f);
  // The fixed heights from top to bottom without the list, 274 for the tall frame and 226 for the
  // low one. They repeat the offsets used for placing below, so a changed gap has to change in
  // both.
  const float tallFrame = 20 + 30 + 12 + 56 + 16 + 20 + 12 + 20 + 12 + 60 + 16, lowFrame = 16 + 30 + 10 + 56 + 12 + 20 + 10 + 60 + 12;
  // Two columns on a screen 500 high need 274 + 240 = 514 against 484, so the low frame is used.
  compact = tallFrame + rows * rowH > ui.height - 16;
  // The rows are sized again for the low frame: at a height of 400 in two columns, floor((400 - 16
  // - 226) / 10) = 15.
  if (compact) rowH = std::clamp(std::floor((ui.height - 16 - lowFrame) / rows), 14.0f, 24.0f);
  const float list = rows * rowH;
  const float ph = (compact ? lowFrame : tallFrame) + list;
  panel = {(ui.width - pw) * 0.5f, std::max(8.0f, (ui.height - ph) * 0.5f), pw, ph};
  titleY = panel.y + (compact ? 16 : 20);
  const float tabY = titleY + 30 + (compact ? 10 : 12), gap = 10;
  // Four equal tabs share the width less the margins and three gaps; a 980 panel gives floor(910 /
  // 4) = 227 each.
  const float tw = std::floor((pw - 40 - 3 * gap) / 4);
  for (int i = 0; i < 3; ++i) modeTabs[static_cast<std::size_t>(i)].rect = {panel.x + 20 + static_cast<float>(i) * (tw + gap), tabY, tw, 56};
  daily.rect = {panel.x + 20 + 3 * (tw + gap), tabY, tw, 56};
  daily.label = today ? "TODAY" : "ALL TIME";
  // The last 20 leaves room for the heading, which Draw puts 22 above the first row.
  listY = tabY + 56 + (compact ? 12 : 16) + 20;
  footY = listY + list + (compact ? 10 : 12);
  // Settled before the buttons are placed, because BACK moves over when WATCH is there.
  watch.shown = ui.view.CanWatchBoardRun(mode, today);
  const float buttonsY = compact ? footY : footY + 20 + 12;
  if (compact) {  // at the right, WATCH last; who the player is at the left
    const float bw = std::min(200.0f, std::floor((pw - 40) * 0.25f));
    watch.rect = {panel.x + pw - 20 - bw, buttonsY, bw, 60};
    back.rect = {watch.shown ? watch.rect.x - 20 - bw : watch.rect.x, buttonsY, bw, 60};
  } else if (watch.shown) {  // BACK and WATCH side by side, narrower where the panel is
    const float bw = std::min(200.0f, std::floor((pw - 60) * 0.5f));
    back.rect = {panel.x + pw * 0.5f - 10 - bw, buttonsY, bw, 60};
    watch.rect = {panel.x + pw * 0.5f + 10, buttonsY, bw, 60};
  } else {
    back.rect = {panel.x + (pw - 200) * 0.5f, buttonsY, 200, 60};
  }
}

void BoardsScreen::Init(UiContext& ui) { Layout(ui); }

Answer BoardsScreen::Update(UiContext& ui, const FrameInput& in) {
  Layout(ui);
  if (in.pauseKey) return Choice::Back{};
  if (!in.tap) return Nothing();
  // A tab hit does not return: the new mode takes effect at once and the next Layout follows it.
  for (int i = 0; i < 3; ++i)
    if (modeTabs[static_cast<std::size_t>(i)].Hit(in.tapAt)) mode = i;
  if (daily.Hit(in.tapAt)) {
    today = !today;
    daily.label = today ? "TODAY" : "ALL TIME";
  }
  if (back.Hit(in.tapAt)) return Choice::Back{};
  if (watch.Hit(in.tapAt)) return Choice::WatchBoard{mode, today};
  return Nothing();
}

void BoardsScreen::Draw(UiContext& ui) {
  // Update may have switched the board after its own Layout, and that can change whether WATCH is
  // there.
  Layout(ui);
  Canvas& c = ui.canvas;
  c.Rect(0, 0, ui.width, ui.height, Palette::kShade);
  DrawPanel(c, panel.x, panel.y, panel.w, panel.h, Palette::kPanel);
  c.Rect(panel.x, panel.y, panel.w, 12, Palette::kBlue);
  const float cx = panel.x + panel.w * 0.5f, room = panel.w - 40;
  const BoardDesk* desk = ui.view.Board();
  char text[96];
  std::snprintf(text, sizeof text, "BOARDS AT %s", desk ? desk->Where().c_str() : "NONE");
  BitmapFont::DrawCentred(c, text, cx, titleY + 2, BitmapFont::FittingPixel(text, room, {4, 3, 2}), Palette::kInk);
  for (int i = 0; i < 3; ++i) {
    const Button& tab = modeTabs[static_cast<std::size_t>(i)];
    DrawButton(c, tab, i == mode ? Palette::kYellow : Palette::kWhite, Palette::kInk, CommonLabelPixel({&modeTabs[0], &modeTabs[1], &modeTabs[2], &daily}));
  }
  DrawButton(c, daily, today ? Palette::kSkyBlue : Palette::kWhite, Palette::kInk,
             CommonLabelPixel({&modeTabs[0], &modeTabs[1], &modeTabs[2], &daily}));
  DrawButton(c, back, Palette::kPanel, Palette::kInk);
  DrawButton(c, watch, Palette::kYellow, Palette::kInk);
  // Without a desk there is no table to read; the frame, tabs and buttons are already drawn by
  // now, so BACK can still be seen.
  if (!desk) return;
  if (today) {
    std::snprintf(text, sizeof text, "%s, DAILY COURSE OF %s", ModeTitle(static_cast<GameMode>(mode)), DateText(ui.view.Today()).c_str());
  } else {
    std::snprintf(text, sizeof text, "%s, BEST OF ALL TIME", ModeTitle(static_cast<GameMode>(mode)));
  }
  BitmapFont::DrawCentred(c, text, cx, listY - 22, 2, Palette::kInk);
  const BoardDesk::Table& table = desk->GetTable(mode, today);
  const char* state = nullptr;
  switch (table.state) {
    case BoardDesk::Asked::None:
    case BoardDesk::Asked::Asking:
      // Rows already held stay on show while the board is asked again; the message is for an empty
      // table only.
      if (table.board.rows.empty()) state = "ASKING THE BOARD...";
      break;
    case BoardDesk::Asked::NoNetwork: state = "NO NETWORK: THE BOARD CANNOT BE REACHED"; break;
    case BoardDesk::Asked::Refused: state = "THE BOARD DID NOT ANSWER THIS"; break;
    case BoardDesk::Asked::Shown:
      if (table.board.rows.empty()) state = "NO RUNS YET: BE THE FIRST";
      break;
  }
  if (state) {
    BitmapFont::DrawCentred(c, state, cx, listY + rowH * 3, BitmapFont::FittingPixel(state, room, {3, 2}), Palette::kVermillion);
  } else {
    // Has to match the width test in Layout, which sized the list for ten rows or twenty.
    const bool twoColumns = panel.w >= 760;
    const float colW = twoColumns ? (room - 40) * 0.5f : room;
    const std::string_view me = ui.view.PlayerName();
    // Stops at 20, the rows the list has room for, however many the table holds.
    for (std::size_t i = 0; i < table.board.rows.size() && i < 20; ++i) {
      const BoardRow& r = table.board.rows[i];
      const int col = twoColumns && i >= 10 ? 1 : 0;
      const float x = panel.x + 20 + static_cast<float>(col) * (colW + 40);
      const float y = listY + static_cast<float>(twoColumns ? i % 10 : i) * rowH;
      // An empty name is ruled out first, so a player without one does not match a nameless row.
      const Rgba ink = !me.empty() && r.name == me ? Palette::kBlue : Palette::kInk;
      const float px = rowH >= 18 ? 2 : 1.5f;  // 14 points tall in a row of 18
      std::snprintf(text, sizeof text, "%2d", r.rank);
      BitmapFont::Draw(c, text, x, y, px, ink);
      BitmapFont::Draw(c, r.name, x + 5 * 6 * px, y, px, ink);
      std::snprintf(text, sizeof text, "%lld", static_cast<long long>(r.score));
      // Scores end at the column's right edge, so their digits line up.
      BitmapFont::Draw(c, text, x + colW - BitmapFont::Width(text, px), y, px, ink);
    }
  }
  // Who the player is here, and what waits to be sent.
  const std::string_view me = ui.view.PlayerName();
  // The name is a view with a length and may lack a terminator, hence the explicit precision.
  std::snprintf(text, sizeof text, "YOU: %.*s", static_cast<int>(me.empty() ? 8 : me.size()), me.empty() ? "NO NAME" : me.data());
  if (compact)
    BitmapFont::Draw(c, text, panel.x + 20, footY + 23, 2, Palette::kInk);
  else
    BitmapFont::DrawCentred(c, text, cx, footY, 2, Palette::kInk);
}

const Button* BoardsScreen::FindButton(std::string_view name) const {
  if (name == daily.name) return &daily;
  if (name == back.name) return &back;
  // WATCH can be found only while it is shown; otherwise the search goes on to the tabs and fails
  // there.
  if (name == watch.name && watch.shown) return &watch;
  return FindIn(modeTabs.data(), modeTabs.size(), name);
}

std::size_t BoardsScreen::Controls(const Button** out, std::size_t max) const {
  // The running count is passed along as the next free place in `out`, so the order of these calls
  // is the order of the controls: tabs, day switch, BACK, WATCH.
  std::size_t n = AddShown(modeTabs.data(), modeTabs.size(), out, 0, max);
  n = AddShown(&daily, 1, out, n, max);
  n = AddShown(&back, 1, out, n, max);
  return AddShown(&watch, 1, out, n, max);
}

}  // namespace Pellmora

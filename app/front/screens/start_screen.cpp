#include "app/front/screens/start_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "app/run/calendar.h"
#include "app/run/menu_layer.h"
#include "app/front/draw/bitmap_font.h"
#include "app/front/screens/character_shelf.h"
#include "app/front/screens/demo_window.h"
#include "app/front/draw/look_painter.h"
#include "app/front/draw/palette.h"
#include "app/front/draw/scene_painter.h"
#include "app/front/progress/progress_keeper.h"
#include "gameplay/flow/game_manager.h"
#include "platform/engine/camera.h"
#include "platform/services/services.h"

namespace Pellmora {

namespace {

constexpr Color kOpenTint{1, 1, 1, 1};
constexpr Color kLockedTint{0.45f, 0.45f, 0.45f, 1};  // a character not bought yet, greyed

// A padlock drawn in code: a shackle over a body with a keyhole.
void DrawLock(Canvas& c, float x, float y) {
  c.Ring({x, y - 14}, 12, 5, Palette::kInk);
  c.Rect(x - 17, y - 10, 34, 28, Palette::kYellow);
  Pt body[4] = {{x - 17, y - 10}, {x + 17, y - 10}, {x + 17, y + 18}, {x - 17, y + 18}};
  c.Outline(body, 4, 3, Palette::kInk);
  c.Circle({x, y + 2}, 4, Palette::kInk);
  c.Rect(x - 1.5f, y + 2, 3, 9, Palette::kInk);
}

}  // namespace

namespace {

constexpr float kMargin = 16, kButtonH = 56;
constexpr float kPickerHalfH = 56;      // the picker's panel above and below its centre
constexpr float kPickerBelow = 116;     // the panel's lower half and the slot under it (name or UNLOCK)
constexpr float kPickerW = 380;         // the arrows and the panel between them
constexpr float kCellH = 60;      // a shelf cell's height on a narrow or short screen
constexpr float kMinCellW = 48;   // nor narrower there: a finger's 44 CSS pixels at the least point

int CharacterCount(const UiContext& ui) { return static_cast<int>(ui.player.characters.Characters().size()); }

float ShelfHeight(int rows) { return static_cast<float>(rows) * kCellH + static_cast<float>(rows - 1) * kShelfGap; }

// The shelf's width for `characters` in `rows` rows, at most `room`: no wider than its cells need.
float ShelfWidth(int characters, int rows, float room) {
  const int cols = (characters + rows - 1) / rows;
  return std::min(room, static_cast<float>(cols) * 96 + static_cast<float>(cols - 1) * kShelfGap);
}

float TitleHeight(float px, std::string_view tagline, float taglinePx, float width) {
  return BitmapFont::Height(px) + 12 + BitmapFont::WrappedHeight(tagline, taglinePx, width);
}

// What a tap does, and, but for a finger, the key that does it too.
std::string_view Tagline(const UiContext& ui) {
  return ui.view.TouchInput() ? "TAP TO DASH RIGHT - MISS THE STONES" : "TAP OR SPACE TO DASH RIGHT - MISS THE STONES";
}

}  // namespace

// The controls, each with its best or date under it, and the screen's words.
std::size_t StartScreen::Taken(const UiContext& ui, RectF* out, std::size_t max) const {
  std::size_t n = 0;
  const Button* controls[32];
  const std::size_t count = Controls(controls, std::size(controls));
  for (std::size_t i = 0; i < count && n < max; ++i) {
    RectF r = controls[i]->rect;
    const bool mode = controls[i] == &modes[0] || controls[i] == &modes[1] || controls[i] == &modes[2];
    if (mode && !at.bestsInside) r.h += 34;                      // its best, under it
    if (controls[i] == &daily && !at.dateRight) r.h += 30;       // the day's date, under it
    out[n++] = r;
  }
  const float title = BitmapFont::Height(at.titlePx) +
                      (at.tagline.x >= 0 ? 12 + BitmapFont::WrappedHeight(Tagline(ui), at.taglinePx, at.textWidth) : 0);
  const RectF words[] = {
      {at.title.x - at.textWidth * 0.5f, at.title.y, at.textWidth, title},
      at.choose.x >= 0 ? RectF{at.choose.x - 120, at.choose.y, 240, 21} : RectF{},
      {at.coins.x - 220, at.coins.y, 220, at.dateRight ? 50.0f : 21.0f},
      {at.picker.x - kPickerW * 0.5f, at.picker.y - kPickerHalfH, kPickerW, kPickerHalfH + kPickerBelow},
      at.shelf,
      at.keysLine ? RectF{24, ui.height - 30, 400, 14} : RectF{},
  };
  for (const RectF& r : words)
    if (r.w > 0 && n < max) out[n++] = r;
  return n;
}

StartScreen::DemoRoom StartScreen::Demo(const UiContext& ui) {
  if (ui.menu || !ui.shown) return {};  // the player's own scene behind a start screen has no demo
  Layout(ui);
  RectF taken[48];
  const std::size_t n = Taken(ui, taken, std::size(taken));
  return {true, DemoWindowIn(taken, n, ui.width, ui.height, ui.band.w, ui.band.h, 12, kMinDemoScale)};
}

// Around the demo's window the screen stands on a still backdrop, the sky's colours dimmed, so nothing
// of the demo's play runs under its words or buttons; the window has a frame and says DEMO, so nobody
// takes the demo's cube for their own.
void StartScreen::DrawBackdrop(UiContext& ui, const DemoRoom& room) {
  Canvas& c = ui.canvas;
  const float W = ui.width, H = ui.height;
  if (!room.behind) {  // the player's own scene, standing still: dimmed under the screen
    c.Rect(0, 0, W, H, Palette::WithAlpha(Palette::kInk, 150));
    return;
  }
  Color background{0.55f, 0.78f, 0.93f, 1};
  if (const Camera* cam = ui.shown->MainCamera()) background = cam->background;
  const SkyColours sky = SkyOf(background);
  const Rgba top = Palette::Mix(sky.zenith, Palette::kInk, 0.62f), bottom = Palette::Mix(sky.sky, Palette::kInk, 0.55f);
  auto band = [&](float x, float y, float w, float h) {
    if (w > 0 && h > 0) c.VerticalGradient(x, y, w, h, Palette::Mix(top, bottom, y / H), Palette::Mix(top, bottom, (y + h) / H));
  };
  if (!room.window) {
    band(0, 0, W, H);
    return;
  }
  const RectF& r = *room.window;
  band(0, 0, W, r.y);
  band(0, r.y + r.h, W, H - r.y - r.h);
  band(0, r.y, r.x, r.h);
  band(r.x + r.w, r.y, W - r.x - r.w, r.h);
  c.Rect(r.x, r.y, r.w, r.h, Palette::WithAlpha(Palette::kInk, 60));  // the demo dimmed a little
  constexpr float kFrame = 4;
  const Rgba frame = Palette::WithAlpha(Palette::kWhite, 200);
  c.Rect(r.x - kFrame, r.y - kFrame, r.w + 2 * kFrame, kFrame, frame);
  c.Rect(r.x - kFrame, r.y + r.h, r.w + 2 * kFrame, kFrame, frame);
  c.Rect(r.x - kFrame, r.y, kFrame, r.h, frame);
  c.Rect(r.x + r.w, r.y, kFrame, r.h, frame);
  const float w = BitmapFont::Width("DEMO", 2) + 12;
  c.Rect(r.x, r.y, w, 22, Palette::WithAlpha(Palette::kInk, 200));
  BitmapFont::DrawCentred(c, "DEMO", r.x + w * 0.5f, r.y + 4, 2, Palette::kWhite);
}

// Three arrangements: the landscape one the world's view was made for; on a narrow (upright) screen
// one part above another; on a short, wide one (a phone held across) the modes beside the rest.
void StartScreen::Layout(const UiContext& ui) {
  at = Places{};
  const bool fullScreen = ui.view.FullScreen();
  settings = {Button{"SoundBtn", ui.view.Muted() ? "SOUND OFF" : "SOUND ON"},
              Button{"FullScreenBtn", fullScreen ? "WINDOWED" : "FULL SCREEN"}};
  // Behind the demo there is no menu layer of the player's yet: no run has ended while that is so.
  bool offered = ui.menu ? ui.menu->ShowsExtraCoinButtons() : ui.playerRun.gameCount == 0;
  gifts = {Button{"ExtraCoinBtn1", ""}, Button{"ExtraCoinBtn2", ""}};
  for (std::size_t i = 0; i < 2; ++i) {
    gifts[i].shown = offered;
    // At most a day: the wait is until the next midnight.
    const int wait = static_cast<int>(std::clamp<int64_t>(ui.view.GiftWait(static_cast<int>(i)), 0, 86400));
    const int minutes = (wait + 59) / 60;
    if (wait <= 0)
      std::snprintf(giftLabels[i], sizeof giftLabels[i], "+%d COINS", kGiftCoins[i]);
    else if (minutes >= 60)
      std::snprintf(giftLabels[i], sizeof giftLabels[i], "+%d IN %dH %dM", kGiftCoins[i], minutes / 60, minutes % 60);
    else
      std::snprintf(giftLabels[i], sizeof giftLabels[i], "+%d IN %dM", kGiftCoins[i], minutes);
    gifts[i].label = giftLabels[i];
  }
  daily = Button{"DailyBtn", ui.view.Daily() ? "DAILY ON" : "DAILY"};
  if (ui.Short())
    LayoutSideBySide(ui);
  else if (ui.Narrow())
    LayoutStacked(ui);
  else
    LayoutWide(ui);
  // BOARDS in the top left corner of the wide screen; in the top bar, DAILY's row is shared with it.
  boards.shown = ui.view.Board() != nullptr;
  if (boards.shown && !ui.Narrow() && !ui.Short()) {
    boards.rect = {kMargin, kMargin, 200, kButtonH};
  } else if (boards.shown) {
    const float w = std::floor((daily.rect.w - 12) * 0.5f);
    daily.rect.w = w;
    boards.rect = {daily.rect.x + w + 12, daily.rect.y, w, kButtonH};
  }
  const float cx = at.picker.x, cy = at.picker.y;
  picker = {Button{"CharPrevBtn", "<", {cx - kPickerW * 0.5f, cy - 32, 64, 64}},
            Button{"CharNextBtn", ">", {cx + kPickerW * 0.5f - 64, cy - 32, 64, 64}}};
  const int count = static_cast<int>(ui.player.characters.Characters().size());
  if (preview < 1 || preview > count) preview = ui.player.characters.CurrentIndex();
  if (!ui.Narrow() && !ui.Short()) {
    // Beside the picker, over DAILY.
    unlock.rect = daily.rect;
    unlock.rect.y = cy - 4 - kButtonH;
  } else {
    unlock.rect = {cx - 115, cy + kPickerBelow - kButtonH, 230, kButtonH};
  }
  unlock.shown = !ui.view.Unlocked(preview);
  const std::vector<RectF> cells = ShelfCells(at.shelf, count, at.shelfRows);
  if (tileNames.size() != static_cast<std::size_t>(count)) {
    tiles.clear();  // its names first, which the tiles point into
    tileNames.clear();
    for (int i = 1; i <= count; ++i) tileNames.push_back("CharTile" + std::to_string(i));
    for (const std::string& name : tileNames) tiles.push_back(Button{name, ""});
  }
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    tiles[i].shown = i < cells.size();
    if (tiles[i].shown) tiles[i].rect = cells[i];
  }
  std::snprintf(unlockLabel, sizeof unlockLabel, "UNLOCK %d", ui.view.Price(preview));
  unlock.label = unlockLabel;
}

void StartScreen::LayoutWide(const UiContext& ui) {
  const float w = ui.width, h = ui.height, cx = w * 0.5f;
  at.keysLine = !ui.view.TouchInput();  // a finger has no keys to be told of
  at.title = {cx, h * 0.1f};
  at.tagline = {cx, h * 0.1f + 104};
  at.textWidth = w - 40;
  at.choose = {cx, h * 0.46f - 70};
  modes = ModeButtons(cx, h * 0.46f - 36, w);
  at.picker = {cx, h * 0.68f};
  // The shelf left of the picker, as wide as the room there allows.
  const float shelfX = std::max(kMargin, cx - 500);
  at.shelf = {shelfX, h * 0.68f - 60, std::min(298.0f, cx - 202 - shelfX), 120};
  at.shelfRows = ShelfRows(CharacterCount(ui));
  at.coins = {w - 24, 20};
  // DAILY beside the picker (UNLOCK over it), the date under it.
  const float sideW = std::min(230.0f, w - kMargin - (cx + 210));
  daily.rect = {cx + 210, at.picker.y + 4, sideW, kButtonH};
  at.date = {daily.rect.x + sideW * 0.5f, daily.rect.y + kButtonH + 8};
  // The settings in the bottom right corner, beside the keys' line; the gifts over them.
  settings[1].rect = {w - kMargin - 230, h - kMargin - kButtonH, 230, kButtonH};
  settings[0].rect = {settings[1].rect.x - 12 - 200, settings[1].rect.y, 200, kButtonH};
  const float gy = std::min(h * 0.85f - 28, settings[1].rect.y - 12 - kButtonH);
  gifts[0].rect = {cx - 290, gy, 260, kButtonH};
  gifts[1].rect = {cx + 30, gy, 260, kButtonH};
}

// Along the top of the part from `x0`, `width` wide: SOUND and FULL SCREEN, then DAILY with the coins
// and the day's date beside it.
void StartScreen::LayoutTopBar(const UiContext& /*ui*/, float x0, float width) {
  const float half = std::min(230.0f, (width - kMargin) * 0.5f);
  settings[0].rect = {x0, kMargin, half, kButtonH};
  settings[1].rect = {x0 + width - half, kMargin, half, kButtonH};
  daily.rect = {x0, kMargin + kButtonH + 12, half, kButtonH};
  at.coinsRoom = width - half - kMargin;
  at.coins = {x0 + width, daily.rect.y + 4};
  at.date = {x0 + width, daily.rect.y + 36};
  at.dateRight = true;
}

namespace {
// The mode buttons' block: in a row the bests go under the buttons, stacked they go inside them.
float ModesHeight(float width) { return ModeButtonsHeight(width) + (ModeButtonsInRow(width) ? 26 : 0); }
}  // namespace

void StartScreen::LayoutStacked(const UiContext& ui) {
  const float w = ui.width, h = ui.height, cx = w * 0.5f;
  at.keysLine = false;
  at.bestsInside = !ModeButtonsInRow(w - 2 * kMargin);
  LayoutTopBar(ui, kMargin, w - 2 * kMargin);
  at.textWidth = w - 2 * kMargin;
  at.titlePx = std::clamp(std::floor((w - 40) / 47), 4.0f, 12.0f);
  const std::string_view tagline = Tagline(ui);
  at.taglinePx = BitmapFont::FittingPixel(tagline, at.textWidth, {3, 2});
  const bool anyGift = gifts[0].shown || gifts[1].shown;
  std::array<float, 6> blocks = {TitleHeight(at.titlePx, tagline, at.taglinePx, at.textWidth), 21,
                                 ModesHeight(w - 2 * kMargin), kPickerHalfH + kPickerBelow,
                                 ShelfHeight(ShelfRows(CharacterCount(ui))),
                                 anyGift ? kButtonH : 0};
  const float top = daily.rect.y + kButtonH + 12, bottom = h - kMargin;
  auto total = [&] {
    float t = 0;
    for (float b : blocks) t += b;
    return t;
  };
  if (total() > bottom - top) blocks[4] = 0;  // the shelf goes first, the picker shows each
  if (total() > bottom - top) blocks[1] = 0;  // then the words over the modes
  const bool taglineShown = total() <= bottom - top;  // then the line under the title (the play's hint says it)
  if (!taglineShown) blocks[0] = BitmapFont::Height(at.titlePx);
  const auto tops = Stack(blocks, top, bottom);
  at.title = {cx, tops[0]};
  at.tagline = taglineShown ? Pt{cx, tops[0] + BitmapFont::Height(at.titlePx) + 12} : Pt{-1, 0};
  at.choose = blocks[1] > 0 ? Pt{cx, tops[1]} : Pt{-1, 0};
  modes = ModeButtons(cx, tops[2], w - 2 * kMargin);
  at.picker = {cx, tops[3] + kPickerHalfH};
  if (blocks[4] > 0) {
    at.shelfRows = ShelfRows(CharacterCount(ui));
    const float sw = ShelfWidth(CharacterCount(ui), at.shelfRows, w - 2 * kMargin);
    at.shelf = {cx - sw * 0.5f, tops[4], sw, blocks[4]};
  }
  const float gw = std::min(260.0f, (w - 3 * kMargin) * 0.5f);
  gifts[0].rect = {cx - kMargin * 0.5f - gw, tops[5], gw, kButtonH};
  gifts[1].rect = {cx + kMargin * 0.5f, tops[5], gw, kButtonH};
}

void StartScreen::LayoutSideBySide(const UiContext& ui) {
  const float w = ui.width, h = ui.height;
  at.keysLine = false;
  // The left half: the title and the modes.
  const float lw = w * 0.5f - 2 * kMargin, lx = kMargin + lw * 0.5f;
  at.bestsInside = !ModeButtonsInRow(lw);
  at.textWidth = lw;
  at.titlePx = std::clamp(std::floor((lw - 20) / 47), 4.0f, 10.0f);
  const std::string_view tagline = Tagline(ui);
  at.taglinePx = BitmapFont::FittingPixel(tagline, lw, {3, 2});
  std::array<float, 3> left = {TitleHeight(at.titlePx, tagline, at.taglinePx, lw), 21, ModesHeight(lw)};
  if (left[0] + left[1] + left[2] > h - 2 * kMargin) left[1] = 0;
  const auto lt = Stack(left, kMargin, h - kMargin);
  at.title = {lx, lt[0]};
  at.tagline = {lx, lt[0] + BitmapFont::Height(at.titlePx) + 12};
  at.choose = left[1] > 0 ? Pt{lx, lt[1]} : Pt{-1, 0};
  modes = ModeButtons(lx, lt[2], lw);
  // The right half: the settings, DAILY and the coins along its top, the picker, the row and the gifts.
  const float rx0 = w * 0.5f + kMargin, rw = w - kMargin - rx0, rx = rx0 + rw * 0.5f;
  LayoutTopBar(ui, rx0, rw);
  const bool anyGift = gifts[0].shown || gifts[1].shown;
  // The shelf in its rows, or in one row of narrower cells where there is no room for them, or not at all.
  int shelfRows = ShelfRows(CharacterCount(ui));
  std::array<float, 3> right = {kPickerHalfH + kPickerBelow, ShelfHeight(shelfRows), anyGift ? kButtonH : 0};
  const float top = daily.rect.y + kButtonH + 8, bottom = h - kMargin;
  const int count = CharacterCount(ui);
  if (right[0] + right[1] + right[2] > bottom - top && shelfRows > 1 &&
      (rw - kShelfGap * static_cast<float>(count - 1)) / static_cast<float>(count) >= kMinCellW) {
    shelfRows = 1;
    right[1] = ShelfHeight(1);
  }
  if (right[0] + right[1] + right[2] > bottom - top) right[1] = 0;
  const auto rt = Stack(right, top, bottom, 24);
  at.picker = {rx, rt[0] + kPickerHalfH};
  if (right[1] > 0) {
    at.shelfRows = shelfRows;
    const float sw = ShelfWidth(CharacterCount(ui), shelfRows, rw);
    at.shelf = {rx - sw * 0.5f, rt[1], sw, right[1]};
  }
  const float gw = std::min(260.0f, (rw - kMargin) * 0.5f);
  gifts[0].rect = {rx - kMargin * 0.5f - gw, rt[2], gw, kButtonH};
  gifts[1].rect = {rx + kMargin * 0.5f, rt[2], gw, kButtonH};
}

Answer StartScreen::Browse(UiContext& ui, int step) { return Show(ui, preview + step); }

Answer StartScreen::Show(UiContext& ui, int character) {
  preview = std::clamp(character, 1, std::max(1, CharacterCount(ui)));
  Layout(ui);
  return Choice::Character{preview};  // only an unlocked one becomes the pick
}

void StartScreen::Init(UiContext& ui) {
  preview = 0;
  buying = 0;
  Layout(ui);
}

Answer StartScreen::Update(UiContext& ui, const FrameInput& in) {
  Layout(ui);
  NoteBought(ui);
  if (in.modeKey >= 0) return Choice::Mode{in.modeKey};
  if (in.dailyKey) return Choice::Daily{!ui.view.Daily()};
  if (in.pickStep != 0) return Browse(ui, in.pickStep);
  if (!in.tap) return Nothing();
  for (std::size_t i = 0; i < modes.size(); ++i)
    if (modes[i].Hit(in.tapAt)) return Choice::Mode{static_cast<int>(i)};
  if (picker[0].Hit(in.tapAt)) return Browse(ui, -1);
  if (picker[1].Hit(in.tapAt)) return Browse(ui, 1);
  for (std::size_t i = 0; i < tiles.size(); ++i)
    if (tiles[i].Hit(in.tapAt)) return Show(ui, static_cast<int>(i) + 1);
  if (unlock.Hit(in.tapAt)) {
    buying = preview;  // its flourish starts once the front end has bought it (NoteBought)
    return Choice::Unlock{preview};
  }
  if (settings[0].Hit(in.tapAt)) return Choice::Mute{!ui.view.Muted()};
  if (settings[1].Hit(in.tapAt)) return Choice::FullScreen{};
  if (daily.Hit(in.tapAt)) return Choice::Daily{!ui.view.Daily()};
  if (boards.Hit(in.tapAt)) return Choice::Boards{};
  for (std::size_t i = 0; i < 2; ++i)
    if (gifts[i].Hit(in.tapAt)) return Choice::Gift{static_cast<int>(i)};
  return Nothing();
}

void StartScreen::Answered(UiContext& ui) {
  Layout(ui);  // a gift taken says at once when the next comes
  NoteBought(ui);
}

void StartScreen::NoteBought(UiContext& ui) {
  if (buying > 0 && ui.view.Unlocked(buying)) flourish.Start(buying, ui.time);
  buying = 0;
}

void StartScreen::Draw(UiContext& ui) {
  const DemoRoom room = Demo(ui);
  Layout(ui);
  NoteBought(ui);
  Canvas& c = ui.canvas;
  DrawBackdrop(ui, room);
  const float tp = at.titlePx;
  BitmapFont::DrawCentred(c, "PELLMORA", at.title.x + tp * 0.5f, at.title.y + tp * 0.5f, tp, Palette::WithAlpha(Palette::kInk, 120));
  BitmapFont::DrawCentred(c, "PELLMORA", at.title.x, at.title.y, tp, Palette::kYellow);
  if (at.tagline.x >= 0)
    BitmapFont::DrawWrapped(c, Tagline(ui), at.tagline.x, at.tagline.y, at.taglinePx, at.textWidth, Palette::kWhite);
  if (at.choose.x >= 0) BitmapFont::DrawCentred(c, "CHOOSE A MODE", at.choose.x, at.choose.y, 3, Palette::kWhite);
  DrawModeButtons(c, modes);
  DrawPicker(ui);
  DrawCharacterRow(ui);
  if (flourish.Showing(ui.time) == preview)
    flourish.Draw(c, {at.picker.x, at.picker.y - 8}, ui.time, ui.view.ReducedMotion());
  if (unlock.shown) {
    const bool affordable = ui.player.wallet.Total() >= ui.view.Price(preview);
    DrawButton(c, unlock, affordable ? Palette::kYellow : Palette::WithAlpha(Palette::kPanel, 160), Palette::kInk);
  }
  for (std::size_t i = 0; i < gifts.size(); ++i)
    DrawButton(c, gifts[i], ui.view.GiftWait(static_cast<int>(i)) > 0 ? Palette::WithAlpha(Palette::kPanel, 160) : Palette::kBluishGreen,
               Palette::kInk);
  const float settingsPx = CommonLabelPixel({&settings[0], &settings[1]});
  for (const Button& b : settings) DrawButton(c, b, Palette::kPanel, Palette::kInk, settingsPx);
  const std::optional<int64_t> day = ui.view.Daily();
  DrawButton(c, daily, day ? Palette::kYellow : Palette::kPanel, Palette::kInk);
  // Its key in the corner, as the mode buttons have theirs, clear above its label; a finger has none.
  if (!ui.view.TouchInput()) BitmapFont::Draw(c, "D", daily.rect.x + 6, daily.rect.y + 3, 2, Palette::kInk);
  DrawButton(c, boards, Palette::kPanel, Palette::kInk);

  char text[64];
  std::snprintf(text, sizeof text, "COINS %lld", static_cast<long long>(ui.player.wallet.Total()));
  const float coinsPx = BitmapFont::FittingPixel(text, at.coinsRoom, {3, 2});
  BitmapFont::Draw(c, text, at.coins.x - BitmapFont::Width(text, coinsPx), at.coins.y, coinsPx, Palette::kWhite);
  if (day) {
    const std::string date = DateText(*day);
    if (at.dateRight)
      BitmapFont::Draw(c, date, at.date.x - BitmapFont::Width(date, 2), at.date.y, 2, Palette::kWhite);
    else
      BitmapFont::DrawCentred(c, date, at.date.x, at.date.y, 2, Palette::kWhite);
  }
  // Each mode keeps its own best, shown under its button, or inside it along its bottom right when the
  // buttons are stacked; the day's course its own of the day.
  for (std::size_t m = 0; m < modes.size(); ++m) {
    const int mode = static_cast<int>(m);
    if (day)
      std::snprintf(text, sizeof text, "DAY BEST %lld", static_cast<long long>(ui.view.DailyBest(mode)));
    else
      std::snprintf(text, sizeof text, "BEST %lld", static_cast<long long>(ui.player.score.Best(mode)));
    const RectF& r = modes[m].rect;
    if (at.bestsInside)
      BitmapFont::Draw(c, text, r.x + r.w - 12 - BitmapFont::Width(text, 2), r.y + r.h - 19, 2, Palette::kInk);
    else
      BitmapFont::DrawCentred(c, text, r.x + r.w * 0.5f, r.y + r.h + 10, 2, Palette::kWhite);
  }
  if (at.keysLine) BitmapFont::Draw(c, "M SOUND  F11 FULL SCREEN  P PAUSE", 24, ui.height - 30, 2, Palette::WithAlpha(Palette::kWhite, 200));
}

// The character picker: the cube as it will look in play; a locked one behind a lock, with its price.
void StartScreen::DrawPicker(UiContext& ui) {
  Canvas& c = ui.canvas;
  const auto& list = ui.player.characters.Characters();
  const float cx = at.picker.x, cy = at.picker.y;
  DrawPanel(c, cx - 110, cy - 56, 220, 112, Palette::WithAlpha(Palette::kPanel, 200));
  for (const Button& b : picker) DrawButton(c, b, Palette::kPanel, Palette::kInk);
  const int index = preview;
  const bool locked = !ui.view.Unlocked(index);
  if (index >= 1 && static_cast<std::size_t>(index) <= list.size()) {
    const Character& ch = list[static_cast<std::size_t>(index - 1)];
    if (const Look* look = ui.painter.FindLook(ch.look))
      PaintLook(c, *look, FittedPlacement(*look, {cx, cy - 8}, 70), locked ? kLockedTint : kOpenTint, LookMotion{ui.time, 1});
    if (locked) DrawLock(c, cx + 44, cy + 10);
    char line[48];
    std::snprintf(line, sizeof line, "%s  %d/%zu", ch.name.c_str(), index, list.size());
    // Under the panel, where a stacked layout puts the UNLOCK button instead.
    if (!(unlock.shown && unlock.rect.y > cy)) BitmapFont::DrawCentred(c, line, cx, cy + 66, 3, Palette::kWhite);
  }
}

// Every character on a shelf (app/front/screens/character_shelf.h), beside or under the picker.
void StartScreen::DrawCharacterRow(UiContext& ui) {
  std::vector<RectF> cells;
  for (const Button& t : tiles)
    if (t.shown) cells.push_back(t.rect);
  DrawCharacterShelf(ui.canvas, ui.view, ui.player.characters, ui.painter, cells, preview, ui.time);
}

std::size_t StartScreen::Controls(const Button** out, std::size_t max) const {
  std::size_t n = AddShown(modes.data(), modes.size(), out, 0, max);
  n = AddShown(picker.data(), picker.size(), out, n, max);
  n = AddShown(tiles.data(), tiles.size(), out, n, max);
  n = AddShown(&unlock, 1, out, n, max);
  n = AddShown(&daily, 1, out, n, max);
  n = AddShown(&boards, 1, out, n, max);
  n = AddShown(gifts.data(), gifts.size(), out, n, max);
  return AddShown(settings.data(), settings.size(), out, n, max);
}

const Button* StartScreen::FindButton(std::string_view name) const {
  if (const Button* b = FindIn(modes.data(), modes.size(), name)) return b;
  if (const Button* b = FindIn(picker.data(), picker.size(), name)) return b;
  if (const Button* b = FindIn(tiles.data(), tiles.size(), name)) return b;
  if (name == unlock.name && unlock.shown) return &unlock;
  if (name == daily.name) return &daily;
  if (name == boards.name && boards.shown) return &boards;
  if (const Button* b = FindIn(settings.data(), settings.size(), name)) return b;
  return FindIn(gifts.data(), gifts.size(), name);
}

}  // namespace Pellmora

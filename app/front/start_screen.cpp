/*
 * Lays out, handles and paints the title screen. Layout rebuilds the buttons' places, labels and
 * visibility from the window size, the host and the character store. Init, Update and Draw run it
 * before anything uses those buttons, and Browse runs it after a step, so taps and drawing work
 * from the same geometry. Update turns keys and taps into calls on the host, while Draw paints
 * from back to front. They share `preview`, a character number counted from 1, where 0 asks Layout
 * to fall back to the current character.
 */
#include "app/front/start_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/run/calendar.h"
#include "app/run/menu_layer.h"
#include "app/front/bitmap_font.h"
#include "app/front/character_shelf.h"
#include "app/front/look_painter.h"
#include "app/front/palette.h"
#include "app/front/scene_painter.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/flow/game_tags.h"
#include "platform/engine/camera.h"
#include "platform/services/character_store.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"

namespace Pellmora {

namespace {

constexpr Color kOpenTint{1, 1, 1, 1};
constexpr Color kLockedTint{0.45f, 0.45f, 0.45f, 1};  // a character not bought yet, greyed

// A padlock drawn in code: a shackle over a body with a keyhole.
void DrawLock(Canvas& c, float x, float y) {
  // The shackle goes first: its ring is centred above the body, whose top edge at y - 10 then
  // covers the lower part of the ring.
  c.Ring({x, y - 14}, 12, 5, Palette::kInk);
  c.Rect(x - 17, y - 10, 34, 28, Palette::kYellow);
  Pt body[4] = {{x - 17, y - 10}, {x + 17, y - 10}, {x + 17, y + 18}, {x - 17, y + 18}};
  c.Outline(body, 4, 3, Palette::kInk);
  c.Circle({x, y + 2}, 4, Palette::kInk);
  c.Rect(x - 1.5f, y + 2, 3, 9, Palette::kInk);
}

}  // namespace

// "DEMO" over the demo's cube, so nobody takes it for their own.
void StartScreen::DrawDemoTag(UiContext& ui) {
  if (ui.menu || !ui.shown) return;  // the player's own scene behind a start screen has no demo
  const GameObject* cube = ui.shown->FindWithTag(Tags::Player);
  if (!cube || !cube->activeInHierarchy()) return;
  View view = View::Of(*ui.shown, ui.width, ui.height);
  // The camera's position comes from the painter, as the cube's does below, so the tag and the
  // cube are placed by the same source. Without a main camera the centre that View::Of gave stays.
  if (const Camera* cam = ui.shown->MainCamera()) {
    const Vector3 c = ui.painter.PositionOf(cam->gameObject());
    view.centreX = c.x;
    view.centreY = c.y;
  }
  const Pt at = view.ToScreen(ui.painter.PositionOf(*cube));
  // The box leaves 6 pixels on each side of the text. It is 22 high and starts 24 above a point
  // 0.55 units over the cube's centre, so its lower edge ends 2 pixels above that point.
  const float w = BitmapFont::Width("DEMO", 2) + 12, y = at.y - view.pixelsPerUnit * 0.55f - 24;
  ui.canvas.Rect(at.x - w * 0.5f, y, w, 22, Palette::WithAlpha(Palette::kInk, 200));
  BitmapFont::DrawCentred(ui.canvas, "DEMO", at.x, y + 4, 2, Palette::kWhite);
}

// Runs at least once a frame, so it must stay cheap and repeatable. Positions are fractions of the
// window height and offsets from its middle, so a resized window is right at the next call.
void StartScreen::Layout(const UiContext& ui) {
  modes = ModeButtons(ui.width, ui.height * 0.46f);
  float cy = ui.height * 0.68f, cx = ui.width * 0.5f;
  // The arrows span cx - 190 to cx - 126 and cx + 126 to cx + 190, which leaves 16 pixels on each
  // side of the 220 wide panel that DrawPicker paints. Move them together.
  picker = {Button{"CharPrevBtn", "<", {cx - 190, cy - 32, 64, 64}}, Button{"CharNextBtn", ">", {cx + 126, cy - 32, 64, 64}}};
  float gy = ui.height * 0.87f;
  gifts = {Button{"ExtraCoinBtn1", "", {cx - 290, gy - 28, 260, 56}},
           Button{"ExtraCoinBtn2", "", {cx + 30, gy - 28, 260, 56}}};
  // Behind the demo there is no menu layer of the player's yet: no run has ended while that is so.
  bool offered = ui.menu ? ui.menu->ShowsExtraCoinButtons() : GameManager::GameCount() == 0;
  for (std::size_t i = 0; i < 2; ++i) {
    gifts[i].shown = offered;
    // At most a day: the wait is until the next midnight.
    const int wait = static_cast<int>(std::clamp<int64_t>(ui.host.GiftWait(static_cast<int>(i)), 0, 86400));
    // Rounded up, so a gift still waiting never reads 0M: 1 second gives 1 minute, 3540 seconds
    // give 59M, and 3541 give 60 minutes, shown as 1H 0M.
    const int minutes = (wait + 59) / 60;
    if (wait <= 0)
      std::snprintf(giftLabels[i], sizeof giftLabels[i], "+%d COINS", kGiftCoins[i]);
    else if (minutes >= 60)
      std::snprintf(giftLabels[i], sizeof giftLabels[i], "+%d IN %dH %dM", kGiftCoins[i], minutes / 60, minutes % 60);
    else
      std::snprintf(giftLabels[i], sizeof giftLabels[i], "+%d IN %dM", kGiftCoins[i], minutes);
    gifts[i].label = giftLabels[i];
  }
  daily.rect = {cx + 210, cy + 34, 230, 48};
  daily.label = ui.host.Daily() ? "DAILY ON" : "DAILY";
  const int count = static_cast<int>(CharacterStore::Instance().Characters().size());
  // A preview still in range is kept, so a locked character being looked at survives the next
  // frame's layout. Only 0 or a number past the end of the list goes back to the current
  // character.
  if (preview < 1 || preview > count) preview = CharacterStore::Instance().CurrentIndex();
  unlock.rect = {cx + 210, cy - 24, 230, 48};
  unlock.shown = !ui.host.Unlocked(preview);
  std::snprintf(unlockLabel, sizeof unlockLabel, "UNLOCK %d", ui.host.Price(preview));
  unlock.label = unlockLabel;
}

// Stops at both ends of the list and does not wrap round. The inner max keeps the upper bound at 1
// when the list is empty, because std::clamp needs its bounds in order. The closing Layout brings
// the UNLOCK button in line with the new preview before Update tests it against the same tap.
void StartScreen::Browse(UiContext& ui, int step) {
  const int count = static_cast<int>(CharacterStore::Instance().Characters().size());
  preview = std::clamp(preview + step, 1, std::max(1, count));
  ui.host.PickCharacter(preview);  // only an unlocked one becomes the pick
  Layout(ui);
}

void StartScreen::Init(UiContext& ui) {
  // 0 is out of range on purpose: Layout then starts from the current character, and a locked one
  // browsed to earlier is forgotten.
  preview = 0;
  Layout(ui);
}

// Layout comes first so that the tap is tested against this frame's window size. A mode key or a
// tap on a mode button ends the update at once, so nothing else on this screen reacts to the same
// input.
void StartScreen::Update(UiContext& ui, const FrameInput& in) {
  Layout(ui);
  if (in.pickStep != 0) Browse(ui, in.pickStep);
  // Negative means no mode key was pressed; otherwise the value is an index into `modes`.
  if (in.modeKey >= 0) {
    ui.host.PressModeButton(modes[static_cast<std::size_t>(in.modeKey)].name);
    return;
  }
  if (!in.tap) return;
  for (const Button& b : modes)
    if (b.Hit(in.tapAt)) {
      ui.host.PressModeButton(b.name);
      return;
    }
  if (picker[0].Hit(in.tapAt)) Browse(ui, -1);
  if (picker[1].Hit(in.tapAt)) Browse(ui, 1);
  if (unlock.Hit(in.tapAt)) {
    // Read before Unlock changes it: the flourish is for a character this tap has just bought, not
    // for one already owned.
    const bool wasLocked = !ui.host.Unlocked(preview);
    if (ui.host.Unlock(preview) && wasLocked) flourish.Start(preview, ui.time);
  }
  if (daily.Hit(in.tapAt)) ui.host.SetDaily(!ui.host.Daily());
  for (std::size_t i = 0; i < 2; ++i)
    if (gifts[i].Hit(in.tapAt)) ui.host.TakeGift(static_cast<int>(i));
  Layout(ui);  // a gift taken says at once when the next comes
}

void StartScreen::Draw(UiContext& ui) {
  // Repeated although Update did it, because the host's state and the gift waits may have moved on
  // since then.
  Layout(ui);
  Canvas& c = ui.canvas;
  // The demo plays on behind, dimmed, so its stones and chains do not run through the title and buttons.
  c.Rect(0, 0, ui.width, ui.height, Palette::WithAlpha(Palette::kInk, 150));
  // Drawn after the dimming, so the tag keeps its full strength over the darkened demo.
  DrawDemoTag(ui);
  // The shadow, 6 pixels right and down, has to come before the yellow title that covers it.
  BitmapFont::DrawCentred(c, "PELLMORA", ui.width * 0.5f + 6, ui.height * 0.1f + 6, 12, Palette::WithAlpha(Palette::kInk, 120));
  BitmapFont::DrawCentred(c, "PELLMORA", ui.width * 0.5f, ui.height * 0.1f, 12, Palette::kYellow);
  BitmapFont::DrawCentred(c, ui.host.TouchInput() ? "TAP TO DASH RIGHT - MISS THE STONES"
                                                  : "TAP OR SPACE TO DASH RIGHT - MISS THE STONES",
                          ui.width * 0.5f, ui.height * 0.1f + 104, 3, Palette::kWhite);
  BitmapFont::DrawCentred(c, "CHOOSE A MODE", ui.width * 0.5f, ui.height * 0.46f - 70, 3, Palette::kWhite);
  DrawModeButtons(c, modes);
  DrawPicker(ui);
  DrawCharacterRow(ui);
  // The flourish shows only while the picker is still on the character bought. Its centre matches
  // the cube's in DrawPicker, 8 pixels above the panel's middle.
  if (flourish.Showing(ui.time) == preview)
    flourish.Draw(c, {ui.width * 0.5f, ui.height * 0.68f - 8}, ui.time, ui.host.ReducedMotion());
  if (unlock.shown) {
    // Only the colour depends on the purse: Update passes a tap on the faint button to the host as
    // well, and the host decides.
    const bool affordable = CoinWallet::Instance().Total() >= ui.host.Price(preview);
    DrawButton(c, unlock, affordable ? Palette::kYellow : Palette::WithAlpha(Palette::kPanel, 160), Palette::kInk);
  }
  for (std::size_t i = 0; i < gifts.size(); ++i)
    DrawButton(c, gifts[i], ui.host.GiftWait(static_cast<int>(i)) > 0 ? Palette::WithAlpha(Palette::kPanel, 160) : Palette::kBluishGreen,
               Palette::kInk);
  // Read once and used for the button, the date and the bests, so they agree within one frame.
  const std::optional<int64_t> day = ui.host.Daily();
  DrawButton(c, daily, day ? Palette::kYellow : Palette::kPanel, Palette::kInk);

  // Shared by the coin count and the three bests. The longest text, DAY BEST with a 64-bit number,
  // takes under 32 characters.
  char text[64];
  std::snprintf(text, sizeof text, "COINS %lld", static_cast<long long>(CoinWallet::Instance().Total()));
  BitmapFont::Draw(c, text, ui.width - BitmapFont::Width(text, 3) - 24, 20, 3, Palette::kWhite);
  // Each mode keeps its own best, shown under its button; the day's course its own of the day.
  if (day) {
    const std::string date = DateText(*day);
    BitmapFont::DrawCentred(c, date.c_str(), daily.rect.x + daily.rect.w * 0.5f, daily.rect.y + daily.rect.h + 10, 2,
                            Palette::kWhite);
  }
  // The button's index serves as the mode number for both kinds of best, so `modes` has to stay in
  // mode order.
  for (std::size_t m = 0; m < modes.size(); ++m) {
    const int mode = static_cast<int>(m);
    if (day)
      std::snprintf(text, sizeof text, "DAY BEST %lld", static_cast<long long>(ui.host.DailyBest(mode)));
    else
      std::snprintf(text, sizeof text, "BEST %lld", static_cast<long long>(ScoreKeeper::Instance().Best(mode)));
    const RectF& r = modes[m].rect;
    BitmapFont::DrawCentred(c, text, r.x + r.w * 0.5f, r.y + r.h + 10, 2, Palette::kWhite);
  }
  if (!ui.host.TouchInput())  // a finger has no keys to be told of
    BitmapFont::Draw(c, "M SOUND  F11 FULL SCREEN  P PAUSE", 24, ui.height - 30, 2, Palette::WithAlpha(Palette::kWhite, 200));
  if (ui.host.Muted()) BitmapFont::Draw(c, "MUTED", 24, 20, 3, Palette::kWhite);
}

// The character picker: the cube as it will look in play; a locked one behind a lock, with its price.
void StartScreen::DrawPicker(UiContext& ui) {
  Canvas& c = ui.canvas;
  const auto& list = CharacterStore::Instance().Characters();
  const float cx = ui.width * 0.5f, cy = ui.height * 0.68f;
  DrawPanel(c, cx - 110, cy - 56, 220, 112, Palette::WithAlpha(Palette::kPanel, 200));
  for (const Button& b : picker) DrawButton(c, b, Palette::kPanel, Palette::kInk);
  const int index = preview;
  const bool locked = !ui.host.Unlocked(index);
  // Numbers start at 1 and the list at 0, so preview 1 reads list[0]. The test also leaves the
  // panel blank when there are no characters.
  if (index >= 1 && static_cast<std::size_t>(index) <= list.size()) {
    const Character& ch = list[static_cast<std::size_t>(index - 1)];
    // A look the painter does not know leaves out the picture only; the lock, name and number are
    // still drawn.
    if (const Look* look = ui.painter.FindLook(ch.look))
      PaintLook(c, *look, FittedPlacement(*look, {cx, cy - 8}, 70), locked ? kLockedTint : kOpenTint, LookMotion{ui.time, 1});
    if (locked) DrawLock(c, cx + 44, cy + 10);
    // snprintf cuts the line at 47 characters. The name comes first, so a very long one pushes out
    // the number and count.
    char line[48];
    std::snprintf(line, sizeof line, "%s  %d/%zu", ch.name.c_str(), index, list.size());
    BitmapFont::DrawCentred(c, line, cx, cy + 66, 3, Palette::kWhite);
  }
}

// Every character on a shelf left of the picker (app/front/character_shelf.h).
void StartScreen::DrawCharacterRow(UiContext& ui) {
  // The shelf ends at cx - 202, 12 pixels short of the left arrow at cx - 190.
  const float cx = ui.width * 0.5f, cy = ui.height * 0.68f;
  DrawCharacterShelf(ui.canvas, ui.host, ui.painter, RectF{cx - 470, cy - 60, 268, 120}, preview, ui.time);
}

// Each AddShown call carries on from the count the one before returned, so the buttons fill `out`
// without gaps, modes first and gifts last. The pointers lead to this screen's own members, which
// Layout rewrites in place.
std::size_t StartScreen::Controls(const Button** out, std::size_t max) const {
  std::size_t n = AddShown(modes.data(), modes.size(), out, 0, max);
  n = AddShown(picker.data(), picker.size(), out, n, max);
  n = AddShown(&unlock, 1, out, n, max);
  n = AddShown(&daily, 1, out, n, max);
  return AddShown(gifts.data(), gifts.size(), out, n, max);
}

// UNLOCK is found only while it shows, whereas DAILY is found at any time.
const Button* StartScreen::FindButton(std::string_view name) const {
  if (const Button* b = FindIn(modes.data(), modes.size(), name)) return b;
  if (const Button* b = FindIn(picker.data(), picker.size(), name)) return b;
  if (name == unlock.name && unlock.shown) return &unlock;
  if (name == daily.name) return &daily;
  return FindIn(gifts.data(), gifts.size(), name);
}

}  // namespace Pellmora

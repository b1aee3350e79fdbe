/*
 * Lays out the start screen, turns a frame's input into calls on the host and paints the result.
 * Update and Draw both begin with Layout, which rebuilds the buttons for the current size, so taps
 * are tested against the places that are drawn. Mode, character and coin choices go to ui.host;
 * the one lasting choice kept here is which gifts were taken. Draw reads the character, coin and
 * score services afresh, so a change shows in the next picture.
 */
#include "app/window/start_screen.h"

#include <algorithm>
#include <cstdio>

#include "app/menu_layer.h"
#include "app/window/bitmap_font.h"
#include "app/window/look_painter.h"
#include "app/window/palette.h"
#include "app/window/scene_painter.h"
#include "gameplay/flow/game_manager.h"
#include "platform/services/character_store.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"

namespace Pellmora {

void StartScreen::Layout(const UiContext& ui) {
  // Draw repeats the height fractions 0.46 and 0.68 for the text and panel around these buttons,
  // so change them together. The picker's buttons end at cx - 126 and start at cx + 126, 16 pixels
  // clear of the panel, which reaches 110 either side.
  modes = ModeButtons(ui.width, ui.height * 0.46f);
  float cy = ui.height * 0.68f, cx = ui.width * 0.5f;
  picker = {Button{"CharPrevBtn", "<", {cx - 190, cy - 32, 64, 64}}, Button{"CharNextBtn", ">", {cx + 126, cy - 32, 64, 64}}};
  float gy = ui.height * 0.87f;
  gifts = {Button{"ExtraCoinBtn1", "+10 COINS", {cx - 290, gy - 28, 260, 56}},
           Button{"ExtraCoinBtn2", "+25 COINS", {cx + 30, gy - 28, 260, 56}}};
  // Behind the demo there is no menu layer of the player's yet: no run has ended while that is so.
  bool offered = ui.menu ? ui.menu->ShowsExtraCoinButtons() : GameManager::GameCount() == 0;
  for (std::size_t i = 0; i < 2; ++i) gifts[i].shown = offered && !giftTaken[i];
}

void StartScreen::Init(UiContext& ui) { Layout(ui); }

void StartScreen::Update(UiContext& ui, const FrameInput& in) {
  Layout(ui);
  const int current = CharacterStore::Instance().CurrentIndex();
  // The index counts from 1 and is not wrapped here: a step back from the first character asks the
  // host for 0.
  if (in.pickStep != 0) ui.host.PickCharacter(current + in.pickStep);
  // Negative means no mode key. Any other value indexes modes directly, so it must be below 3. A
  // mode press ends the frame's input, and a tap that came with it is dropped.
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
  if (picker[0].Hit(in.tapAt)) ui.host.PickCharacter(current - 1);
  if (picker[1].Hit(in.tapAt)) ui.host.PickCharacter(current + 1);
  const int amounts[2] = {kGiftSmall, kGiftLarge};
  for (std::size_t i = 0; i < 2; ++i)
    if (gifts[i].Hit(in.tapAt)) {
      // Layout rebuilds the buttons, so the taken mark lives outside them.
      giftTaken[i] = true;
      ui.host.GiftCoins(amounts[i]);
    }
  Layout(ui);  // a gift taken goes at once
}

void StartScreen::Draw(UiContext& ui) {
  Layout(ui);
  Canvas& c = ui.canvas;
  c.Rect(0, 0, ui.width, ui.height, Palette::WithAlpha(Palette::kBlue, 70));
  // The shadow goes first, 6 pixels right and down, so that the yellow title covers it.
  BitmapFont::DrawCentred(c, "PELLMORA", ui.width * 0.5f + 6, ui.height * 0.1f + 6, 12, Palette::WithAlpha(Palette::kInk, 120));
  BitmapFont::DrawCentred(c, "PELLMORA", ui.width * 0.5f, ui.height * 0.1f, 12, Palette::kYellow);
  BitmapFont::DrawCentred(c, "TAP OR SPACE TO DASH RIGHT - MISS THE STONES", ui.width * 0.5f, ui.height * 0.1f + 104, 3,
                          Palette::kWhite);
  BitmapFont::DrawCentred(c, "CHOOSE A MODE", ui.width * 0.5f, ui.height * 0.46f - 70, 3, Palette::kWhite);
  DrawModeButtons(c, modes);

  // The character picker: the cube as it will look in play.
  const CharacterStore& store = CharacterStore::Instance();
  const auto& list = store.Characters();
  float cx = ui.width * 0.5f, cy = ui.height * 0.68f;
  DrawPanel(c, cx - 110, cy - 56, 220, 112, Palette::WithAlpha(Palette::kPanel, 200));
  for (const Button& b : picker) DrawButton(c, b, Palette::kPanel, Palette::kInk);
  const int index = store.CurrentIndex();
  // With an index outside 1 to the list's size, the panel stays without cube or name.
  if (index >= 1 && static_cast<std::size_t>(index) <= list.size()) {
    const Character& ch = list[static_cast<std::size_t>(index - 1)];
    if (const Look* look = ui.painter.FindLook(ch.look)) {
      // Fits the longer side to 70 pixels: a look of 2 by 1 units gets 35 pixels a unit and covers
      // 70 by 35.
      float unit = 70.0f / std::max(look->size.x, look->size.y);
      LookPlacement place;
      // Shifts the origin by the pivot's distance from the middle, so the look is centred wherever
      // its pivot lies. For that 2 by 1 look, pivot.x 0 puts the origin 35 pixels left of cx. The
      // y term has the opposite sign because ay points up the screen.
      place.origin = {cx + (look->pivot.x - 0.5f) * look->size.x * unit, cy - 8 - (look->pivot.y - 0.5f) * look->size.y * unit};
      place.ax = {unit, 0};
      place.ay = {0, -unit};
      place.pixelsPerUnit = unit;
      PaintLook(c, *look, place, Color{1, 1, 1, 1}, LookMotion{ui.time, 1});
    }
    char line[48];
    std::snprintf(line, sizeof line, "%s  %d/%zu", ch.name.c_str(), index, list.size());
    BitmapFont::DrawCentred(c, line, cx, cy + 66, 3, Palette::kWhite);
  }

  for (const Button& b : gifts) DrawButton(c, b, Palette::kBluishGreen, Palette::kInk);

  char text[64];
  std::snprintf(text, sizeof text, "COINS %lld", static_cast<long long>(CoinWallet::Instance().Total()));
  BitmapFont::Draw(c, text, ui.width - BitmapFont::Width(text, 3) - 24, 20, 3, Palette::kWhite);
  // Each mode keeps its own best, shown under its button.
  for (std::size_t m = 0; m < modes.size(); ++m) {
    // m is both the button's place and the score keeper's mode number, so the two orders must
    // agree.
    std::snprintf(text, sizeof text, "BEST %lld", static_cast<long long>(ScoreKeeper::Instance().Best(static_cast<int>(m))));
    const RectF& r = modes[m].rect;
    BitmapFont::DrawCentred(c, text, r.x + r.w * 0.5f, r.y + r.h + 10, 2, Palette::kWhite);
  }
  BitmapFont::Draw(c, "M SOUND  F11 FULL SCREEN  P PAUSE", 24, ui.height - 30, 2, Palette::WithAlpha(Palette::kWhite, 200));
  if (ui.host.Muted()) BitmapFont::Draw(c, "MUTED", 24, 20, 3, Palette::kWhite);
}

const Button* StartScreen::FindButton(std::string_view name) const {
  if (const Button* b = FindIn(modes.data(), modes.size(), name)) return b;
  if (const Button* b = FindIn(picker.data(), picker.size(), name)) return b;
  return FindIn(gifts.data(), gifts.size(), name);
}

}  // namespace Pellmora

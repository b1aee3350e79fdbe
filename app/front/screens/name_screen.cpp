/*
 * Runs an on-screen keyboard on which the player spells a name, and hands it on once it passes
 * PlayerNameFault. Taps and typed characters both edit one buffer, of which the first `length`
 * characters count. Init fills it from the name kept; Update changes it and answers with a name, a
 * way back or nothing; Draw shows it with a verdict from the same check that Ok() makes. Update
 * and Draw both lay the screen out first, so hits and pictures follow the current screen size.
 */
#include "app/front/screens/name_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/front/draw/bitmap_font.h"
#include "app/front/draw/palette.h"
#include "platform/services/player_identity.h"

namespace Pellmora {

namespace {

// Each key's control name ("NameKeyA", "NameKey0", "NameKeyMinus"), kept for the buttons to point at.
constexpr std::string_view kKeyNames[NameScreen::kKeys] = {
    "NameKeyA", "NameKeyB", "NameKeyC", "NameKeyD", "NameKeyE", "NameKeyF", "NameKeyG", "NameKeyH",
    "NameKeyI", "NameKeyJ", "NameKeyK", "NameKeyL", "NameKeyM", "NameKeyN", "NameKeyO", "NameKeyP",
    "NameKeyQ", "NameKeyR", "NameKeyS", "NameKeyT", "NameKeyU", "NameKeyV", "NameKeyW", "NameKeyX",
    "NameKeyY", "NameKeyZ", "NameKey0", "NameKey1", "NameKey2", "NameKey3", "NameKey4", "NameKey5",
    "NameKey6", "NameKey7", "NameKey8", "NameKey9", "NameKeyMinus", "NameKeyUnder"};

constexpr std::string_view kRule = "3 TO 12 OF A-Z 0-9 - _ SPACE, NO SPACE AT AN END";

}  // namespace

NameScreen::NameScreen() {
  // Name, label and typed character are paired by index alone: kKeyNames must stay in the order of
  // kLetters, or a key found by its name would type another character.
  for (std::size_t i = 0; i < kKeys; ++i) {
    keys[i].name = kKeyNames[i];
    keys[i].label = kLetters.substr(i, 1);
  }
}

// The name on top, the keys under it thirteen to a row (six on a narrow screen, each still a finger's
// size), then DEL, SPACE, OK and BACK.
void NameScreen::Layout(const UiContext& ui) {
  const int cols = ui.Narrow() ? 6 : 13;
  const float gap = 8, side = ui.Narrow() ? 16 : 20;
  // The widest card, 968 points, is just what 13 keys of 64 need with 12 gaps and 20 at each side.
  const float pw = std::min(ui.width - 24, 13 * 64 + 12 * gap + 40.0f);
  // On a narrow screen 360 points wide, pw is 336 and a key is (336 - 32 - 40) / 6 = 44.
  const float key = std::min(64.0f, std::floor((pw - 2 * side - static_cast<float>(cols - 1) * gap) / static_cast<float>(cols)));
  // Rounded up, so a part-filled last row counts: 38 keys take 3 rows of 13, or 7 of 6.
  const int rows = (static_cast<int>(kKeys) + cols - 1) / cols;
  const float grid = static_cast<float>(rows) * key + static_cast<float>(rows - 1) * gap;
  ruleH = std::max(16.0f, BitmapFont::WrappedHeight(kRule, 2, pw - 40));  // on two lines where it must
  // The same steps as the offsets below, from titleY down to the button row; a change to one must
  // be made in the other, or the buttons leave the card.
  const float ph = 20 + 28 + 16 + 40 + 12 + ruleH + 16 + grid + 16 + 64 + 20;
  panel = {(ui.width - pw) * 0.5f, std::max(8.0f, (ui.height - ph) * 0.5f), pw, ph};
  titleY = panel.y + 20;
  nameY = titleY + 28 + 16;
  faultY = nameY + 40 + 12;
  const float gridTop = faultY + ruleH + 16;
  const float gridW = static_cast<float>(cols) * key + static_cast<float>(cols - 1) * gap;
  for (std::size_t i = 0; i < kKeys; ++i) {
    const int row = static_cast<int>(i) / cols, col = static_cast<int>(i) % cols;
    // What flooring the key size leaves over is split between both sides. With 13 columns, key 13
    // (N) starts the second row.
    keys[i].rect = {panel.x + (pw - gridW) * 0.5f + static_cast<float>(col) * (key + gap),
                    gridTop + static_cast<float>(row) * (key + gap), key, key};
  }
  const float by = gridTop + grid + 16, bw = std::min(180.0f, std::floor((pw - 40 - 3 * 12) / 4));
  const float bx = panel.x + (pw - 4 * bw - 3 * 12) * 0.5f;
  Button* row[4] = {&erase, &space, &ok, &back};
  for (int i = 0; i < 4; ++i) row[i]->rect = {bx + static_cast<float>(i) * (bw + 12), by, bw, 64};
}

void NameScreen::Init(UiContext& ui) {
  // The name kept (after a board said it is another's, it is offered again to change).
  const std::string_view kept = ui.view.PlayerName();
  // A longer name is cut to what the buffer holds.
  length = std::min(kept.size(), kMaxNameLength);
  std::copy_n(kept.begin(), length, typed.begin());
  Layout(ui);
}

Answer NameScreen::Update(UiContext& ui, const FrameInput& in) {
  Layout(ui);
  for (std::size_t i = 0; i < in.typedCount; ++i) {  // a keyboard types as the keys on the screen do
    const char c = in.typed[i];
    if (c == '\b') {
      if (length > 0) --length;
    } else if (length < kMaxNameLength && (c == ' ' || kLetters.find(c) != std::string_view::npos)) {
      typed[length++] = c;
    }
  }
  // Looked at after the typed characters, so one that arrives in the same frame as restartKey is
  // already in the name; pauseKey wins over both that key and a tap.
  if (in.pauseKey) return Choice::Back{};
  if (in.restartKey) return Ok();
  if (!in.tap) return Nothing();
  for (std::size_t i = 0; i < kKeys; ++i)
    if (keys[i].Hit(in.tapAt)) {
      if (length < kMaxNameLength) typed[length++] = kLetters[i];
      return Nothing();
    }
  if (erase.Hit(in.tapAt)) {
    if (length > 0) --length;
  } else if (space.Hit(in.tapAt)) {
    // A space is let in at an end too, as the next letter may put it inside the name; only Ok()
    // judges the whole.
    if (length < kMaxNameLength) typed[length++] = ' ';
  } else if (ok.Hit(in.tapAt)) {
    return Ok();
  } else if (back.Hit(in.tapAt)) {
    return Choice::Back{};
  }
  return Nothing();
}

// OK: the name, once it keeps the rule (the rule is shown under it until then).
Answer NameScreen::Ok() const {
  // On a fault the screen stays up with the typed text untouched, ready to be mended.
  if (!PlayerNameFault(Typed()).empty()) return Nothing();
  Choice::Name name;
  std::copy_n(typed.begin(), length, name.text.begin());
  name.length = length;
  return name;
}

void NameScreen::Draw(UiContext& ui) {
  Layout(ui);
  Canvas& c = ui.canvas;
  c.Rect(0, 0, ui.width, ui.height, Palette::kShade);
  DrawPanel(c, panel.x, panel.y, panel.w, panel.h, Palette::kPanel);
  c.Rect(panel.x, panel.y, panel.w, 12, Palette::kBlue);
  const float cx = panel.x + panel.w * 0.5f;
  BitmapFont::DrawCentred(c, "YOUR NAME ON THE BOARD", cx, titleY + 4, BitmapFont::FittingPixel("YOUR NAME ON THE BOARD", panel.w - 40, {4, 3, 2}), Palette::kInk);
  char shown[20];
  std::size_t n = 0;
  for (; n < length; ++n) shown[n] = typed[n];
  // The cursor shows only while another character fits, so at most kMaxNameLength characters go
  // into `shown`, which must be no smaller than that.
  if (length < kMaxNameLength) shown[n++] = '_';
  BitmapFont::DrawCentred(c, std::string_view(shown, n), cx, nameY, 5, Palette::kBlue);
  const bool good = PlayerNameFault(Typed()).empty();
  if (good)
    BitmapFont::DrawCentred(c, "OK KEEPS IT FOR GOOD", cx, faultY, 2, Palette::kBluishGreen);
  else
    BitmapFont::DrawWrapped(c, kRule, cx, faultY, 2, panel.w - 40, Palette::kInk);
  // A key of 44 points gets letters of size 3, one of 30 size 2.
  for (const Button& k : keys) DrawButton(c, k, Palette::kWhite, Palette::kInk, std::min(3.0f, std::floor(k.rect.h / 12)));
  DrawButton(c, erase, Palette::kPanel, Palette::kInk);
  DrawButton(c, space, Palette::kPanel, Palette::kInk);
  DrawButton(c, ok, good ? Palette::kYellow : Palette::kPanel, Palette::kInk);
  DrawButton(c, back, Palette::kPanel, Palette::kInk);
}

const Button* NameScreen::FindButton(std::string_view name) const {
  if (name == erase.name) return &erase;
  if (name == space.name) return &space;
  if (name == ok.name) return &ok;
  if (name == back.name) return &back;
  return FindIn(keys.data(), keys.size(), name);
}

std::size_t NameScreen::Controls(const Button** out, std::size_t max) const {
  // `n` carries the count from call to call, so the buttons are listed as they stand on the card,
  // the letter keys first and BACK last.
  std::size_t n = AddShown(keys.data(), keys.size(), out, 0, max);
  n = AddShown(&erase, 1, out, n, max);
  n = AddShown(&space, 1, out, n, max);
  n = AddShown(&ok, 1, out, n, max);
  return AddShown(&back, 1, out, n, max);
}

}  // namespace Pellmora

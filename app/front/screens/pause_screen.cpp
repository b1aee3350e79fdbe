#include "app/front/screens/pause_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "app/front/draw/bitmap_font.h"
#include "app/front/draw/palette.h"

namespace Pellmora {

// The pause sign, the words and the buttons in one column, centred; the buttons three to a row, two on
// a narrow screen, four on a short one or where four fit across.
void PauseScreen::Layout(const UiContext& ui) {
  const float cx = ui.width * 0.5f;
  // Vibration is a phone's: its button shows where the platform vibrates and a finger plays, as the
  // grid's last one.
  vibrate.shown = ui.view.CanVibrate() && ui.view.TouchInput();
  const int count = vibrate.shown ? 8 : 7;
  const bool three = ui.width >= 3 * 240 + 2 * 20 + 32, four = ui.width >= 4 * 240 + 3 * 20 + 32;
  // A short screen across has no room for a third row: its rows are four wide, as they are wherever
  // four fit at their full width.
  const int cols = !three ? 2 : ui.Short() || four ? 4 : 3;
  const float gap = three ? 20 : 16;
  const float bw = std::min(240.0f, (ui.width - 32 - static_cast<float>(cols - 1) * gap) / static_cast<float>(cols));
  const int rows = (count + cols - 1) / cols;
  // Four rows (an upright phone's) are lower ones, so that the words above stay clear of the
  // HUD's power-up cards.
  const float rowH = rows > 3 ? 60 : 72, rowGap = rows > 3 ? 12 : 16;
  const float grid = static_cast<float>(rows) * rowH + static_cast<float>(rows - 1) * rowGap;
  signH = ui.height < 620 ? 56 : 90;
  pausedPx = std::min(8.0f, std::floor((ui.width - 40) / 35));
  const auto tops = Stack(std::array<float, 4>{signH, BitmapFont::Height(pausedPx), 21 * 2 + 8, grid}, 16, ui.height - 16, 40);
  signY = tops[0];
  pausedY = tops[1];
  hintY = tops[2];
  Button* order[8] = {&resume, &home, &sound, &drawRate, &music, &effects, &motion, &vibrate};
  for (int i = 0; i < count; ++i) {
    // A last row short of buttons is centred.
    const int row = i / cols, inRow = std::min(cols, count - row * cols);
    const float x0 = cx - (static_cast<float>(inRow) * bw + static_cast<float>(inRow - 1) * gap) * 0.5f;
    order[i]->rect = {x0 + static_cast<float>(i % cols) * (bw + gap), tops[3] + static_cast<float>(row) * (rowH + rowGap), bw,
                      rowH};
  }
  sound.label = ui.view.Muted() ? "SOUND OFF" : "SOUND ON";
  std::snprintf(musicLabel, sizeof musicLabel, "MUSIC %d%%", ui.view.Volume(AudioChannel::Music));
  std::snprintf(effectsLabel, sizeof effectsLabel, "EFFECTS %d%%", ui.view.Volume(AudioChannel::Effects));
  music.label = musicLabel;
  effects.label = effectsLabel;
  const int cap = ui.view.DrawCap();
  if (cap == 0)
    std::snprintf(drawLabel, sizeof drawLabel, "SMOOTH");
  else
    std::snprintf(drawLabel, sizeof drawLabel, "%d FPS", cap);
  drawRate.label = drawLabel;
  vibrate.label = ui.view.Vibrates() ? "VIBRATE ON" : "VIBRATE OFF";
  motion.label = ui.view.ReducedMotion() ? "MOTION CALM" : "MOTION FULL";
}

int NextVolume(int percent) {
  if (percent > 70) return 70;
  if (percent > 40) return 40;
  if (percent > 0) return 0;
  return 100;
}

int NextDrawCap(int cap) {
  // Smooth (the display's rate), then 60, then once per step for slow machines, and round again.
  if (cap == 0) return 60;
  if (cap == 60) return 30;
  return 0;
}

void PauseScreen::Init(UiContext& ui) { Layout(ui); }

Answer PauseScreen::Update(UiContext& ui, const FrameInput& in) {
  Layout(ui);
  if (in.tap) {
    const Pt at = in.tapAt;
    if (home.Hit(at)) return Choice::Home{};
    if (sound.Hit(at)) return Choice::Mute{!ui.view.Muted()};
    if (music.Hit(at)) return Choice::Volume{AudioChannel::Music, NextVolume(ui.view.Volume(AudioChannel::Music))};
    if (effects.Hit(at)) return Choice::Volume{AudioChannel::Effects, NextVolume(ui.view.Volume(AudioChannel::Effects))};
    if (vibrate.Hit(at)) return Choice::Vibrate{!ui.view.Vibrates()};
    if (motion.Hit(at)) return Choice::Calm{!ui.view.ReducedMotion()};
    if (drawRate.Hit(at)) return Choice::DrawCap{NextDrawCap(ui.view.DrawCap())};
  }
  if (in.tap || in.space || in.pauseKey) return Choice::Resume{};
  return Nothing();
}

void PauseScreen::Answered(UiContext& ui) { Layout(ui); }

void PauseScreen::Draw(UiContext& ui) {
  Layout(ui);
  Canvas& c = ui.canvas;
  c.Rect(0, 0, ui.width, ui.height, Palette::kShade);
  // Two bars: the pause sign reads without words.
  const float bar = signH / 3;
  c.Rect(ui.width * 0.5f - bar * 1.5f, signY, bar, signH, Palette::kWhite);
  c.Rect(ui.width * 0.5f + bar * 0.5f, signY, bar, signH, Palette::kWhite);
  BitmapFont::DrawCentred(c, "PAUSED", ui.width * 0.5f, pausedY, pausedPx, Palette::kWhite);
  const char* hint = ui.view.Suspended() ? "THE WINDOW WAS LEFT - TAP TO GO ON"
                     : ui.view.TouchInput() ? "TAP TO GO ON"
                                            : "TAP OR SPACE TO GO ON";
  const float room = ui.width - 40;
  BitmapFont::DrawWrapped(c, hint, ui.width * 0.5f, hintY, BitmapFont::FittingPixel(hint, room, {3, 2}), room, Palette::kYellow);
  // One size for every label of the grid, so that none looks louder than the others.
  const float px = vibrate.shown ? CommonLabelPixel({&resume, &home, &sound, &drawRate, &music, &effects, &motion, &vibrate})
                                 : CommonLabelPixel({&resume, &home, &sound, &drawRate, &music, &effects, &motion});
  DrawButton(c, resume, Palette::kYellow, Palette::kInk, px);
  DrawButton(c, home, Palette::kPanel, Palette::kInk, px);
  DrawButton(c, sound, Palette::kPanel, Palette::kInk, px);
  DrawButton(c, drawRate, Palette::kPanel, Palette::kInk, px);
  DrawButton(c, music, Palette::kPanel, Palette::kInk, px);
  DrawButton(c, effects, Palette::kPanel, Palette::kInk, px);
  DrawButton(c, motion, Palette::kPanel, Palette::kInk, px);
  if (vibrate.shown) DrawButton(c, vibrate, Palette::kPanel, Palette::kInk, px);
  const Button& last = vibrate.shown ? vibrate : motion;
  const float keysY = last.rect.y + last.rect.h + 24;
  if (!ui.view.TouchInput() && keysY + 14 <= ui.height - 8 && ui.width >= 400)
    BitmapFont::DrawCentred(c, "M SOUND  F11 FULL SCREEN", ui.width * 0.5f, keysY, 2, Palette::kWhite);
}

std::size_t PauseScreen::Controls(const Button** out, std::size_t max) const {
  std::size_t n = AddShown(&resume, 1, out, 0, max);
  n = AddShown(&home, 1, out, n, max);
  n = AddShown(&sound, 1, out, n, max);
  n = AddShown(&drawRate, 1, out, n, max);
  n = AddShown(&music, 1, out, n, max);
  n = AddShown(&effects, 1, out, n, max);
  n = AddShown(&motion, 1, out, n, max);
  return AddShown(&vibrate, 1, out, n, max);
}

const Button* PauseScreen::FindButton(std::string_view name) const {
  for (const Button* b : {&resume, &home, &sound, &drawRate, &music, &effects, &motion, &vibrate})
    if (b->name == name) return b;
  return nullptr;
}

}  // namespace Pellmora

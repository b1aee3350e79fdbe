/*
 * Runs the pause screen: places its buttons, acts on taps and draws them over the shaded game. The
 * settings live in ui.host; Layout reads them to set the labels and to decide whether the
 * vibration button shows, and Init, Update and Draw all begin with it. Update acts on at most one
 * button a call, and takes input that no button claimed as the wish to go on.
 */
#include "app/front/pause_screen.h"

#include <cstdio>

#include "app/front/bitmap_font.h"
#include "app/front/palette.h"

namespace Pellmora {

void PauseScreen::Layout(const UiContext& ui) {
  // Three columns 260 apart. At a width of 1280 the middle is 640, so the left edges are 260, 520
  // and 780, with 20 between neighbours; at a height of 720 the first row starts at 420.
  const float cx = ui.width * 0.5f, y = ui.height * 0.5f + 60;
  resume.rect = {cx - 380, y, 240, 72};
  home.rect = {cx - 120, y, 240, 72};
  sound.rect = {cx + 140, y, 240, 72};
  sound.label = ui.host.Muted() ? "SOUND OFF" : "SOUND ON";
  drawRate.rect = {cx - 380, y + 96, 240, 56};
  music.rect = {cx - 120, y + 96, 240, 56};
  effects.rect = {cx + 140, y + 96, 240, 56};
  std::snprintf(musicLabel, sizeof musicLabel, "MUSIC %d%%", ui.host.Volume(AudioChannel::Music));
  std::snprintf(effectsLabel, sizeof effectsLabel, "EFFECTS %d%%", ui.host.Volume(AudioChannel::Effects));
  music.label = musicLabel;
  effects.label = effectsLabel;
  const int cap = ui.host.DrawCap();
  if (cap == 0)
    std::snprintf(drawLabel, sizeof drawLabel, "SMOOTH");
  else
    std::snprintf(drawLabel, sizeof drawLabel, "%d FPS", cap);
  drawRate.label = drawLabel;
  // Vibration is a phone's: its button shows where the platform vibrates and a finger plays, in the
  // place of the keys' line.
  vibrate.shown = ui.host.CanVibrate() && ui.host.TouchInput();
  vibrate.rect = {cx - 120, y + 176, 240, 56};
  vibrate.label = ui.host.Vibrates() ? "VIBRATE ON" : "VIBRATE OFF";
  // Under EFFECTS, its left edge clear of the keys' line (which ends 143 pixels right of the middle).
  motion.rect = {cx + 150, y + 176, 230, 56};
  motion.label = ui.host.ReducedMotion() ? "MOTION CALM" : "MOTION FULL";
}

// Goes round 100, 70, 40, 0 and back to 100. The comparisons also bring a value between the steps
// to the next lower one: 85 gives 70, and 1 gives 0.
int NextVolume(int percent) {
  if (percent > 70) return 70;
  if (percent > 40) return 40;
  if (percent > 0) return 0;
  return 100;
}

int NextDrawCap(int cap) {
  // Smooth (the display's rate), then 60, then once per step for slow machines, and round again.
  if (cap == 0) return 60;
  // After 30, or a cap that is not in the round, the result is 0, so an odd value finds its way
  // back in.
  if (cap == 60) return 30;
  return 0;
}

void PauseScreen::Init(UiContext& ui) { Layout(ui); }

void PauseScreen::Update(UiContext& ui, const FrameInput& in) {
  // Taps are tested against the rectangles of the present size and settings, not those of the last
  // picture drawn.
  Layout(ui);
  if (in.tap && home.Hit(in.tapAt)) {
    ui.host.GoHome();
    // Each branch returns, since a tap that went on to the last line would also resume the game.
    return;
  }
  if (in.tap && sound.Hit(in.tapAt)) {
    ui.host.SetMuted(!ui.host.Muted());
    return;
  }
  if (in.tap && (music.Hit(in.tapAt) || effects.Hit(in.tapAt))) {
    // One of the two was hit, so a miss on music means effects.
    const AudioChannel channel = music.Hit(in.tapAt) ? AudioChannel::Music : AudioChannel::Effects;
    ui.host.SetVolume(channel, NextVolume(ui.host.Volume(channel)));
    // Brings the labels up to date at once, so whoever looks at the buttons before the next Draw
    // finds the new value.
    Layout(ui);
    return;
  }
  if (in.tap && vibrate.Hit(in.tapAt)) {
    ui.host.SetVibrates(!ui.host.Vibrates());
    Layout(ui);
    return;
  }
  if (in.tap && motion.Hit(in.tapAt)) {
    ui.host.SetReducedMotion(!ui.host.ReducedMotion());
    Layout(ui);
    return;
  }
  if (in.tap && drawRate.Hit(in.tapAt)) {
    ui.host.SetDrawCap(NextDrawCap(ui.host.DrawCap()));
    Layout(ui);
    return;
  }
  // The resume button has no branch of its own: a tap on it ends here, like a tap beside the
  // buttons, the space key or the pause key.
  if (in.tap || in.space || in.pauseKey) ui.host.Resume();
}

void PauseScreen::Draw(UiContext& ui) {
  // The sound branch of Update returns without a new layout, so this call is what brings its label
  // up to date.
  Layout(ui);
  Canvas& c = ui.canvas;
  c.Rect(0, 0, ui.width, ui.height, Palette::kShade);
  float cy = ui.height * 0.5f;
  // Two bars: the pause sign reads without words.
  c.Rect(ui.width * 0.5f - 44, cy - 230, 30, 90, Palette::kWhite);
  // The bars span -44 to -14 and 14 to 44 around the middle, which leaves an even gap of 28.
  c.Rect(ui.width * 0.5f + 14, cy - 230, 30, 90, Palette::kWhite);
  BitmapFont::DrawCentred(c, "PAUSED", ui.width * 0.5f, cy - 110, 8, Palette::kWhite);
  // Having left the window is told first, with touch or without; only then does the kind of input
  // choose the words.
  const char* goOn = ui.host.Suspended() ? "THE WINDOW WAS LEFT - TAP TO GO ON"
                     : ui.host.TouchInput() ? "TAP TO GO ON"
                                            : "TAP OR SPACE TO GO ON";
  BitmapFont::DrawCentred(c, goOn,
                          ui.width * 0.5f, cy - 20, 3, Palette::kYellow);
  DrawButton(c, resume, Palette::kYellow, Palette::kInk);
  DrawButton(c, home, Palette::kPanel, Palette::kInk);
  DrawButton(c, sound, Palette::kPanel, Palette::kInk);
  DrawButton(c, drawRate, Palette::kPanel, Palette::kInk);
  DrawButton(c, music, Palette::kPanel, Palette::kInk);
  DrawButton(c, effects, Palette::kPanel, Palette::kInk);
  if (vibrate.shown) DrawButton(c, vibrate, Palette::kPanel, Palette::kInk);
  DrawButton(c, motion, Palette::kPanel, Palette::kInk);
  if (!ui.host.TouchInput()) BitmapFont::DrawCentred(c, "M SOUND  F11 FULL SCREEN", ui.width * 0.5f, cy + 240, 2, Palette::kWhite);
}

// Each call's count is where the next one starts, so the order of the calls is the order of the
// buttons in out, the same as they are drawn in.
std::size_t PauseScreen::Controls(const Button** out, std::size_t max) const {
  std::size_t n = AddShown(&resume, 1, out, 0, max);
  n = AddShown(&home, 1, out, n, max);
  n = AddShown(&sound, 1, out, n, max);
  n = AddShown(&drawRate, 1, out, n, max);
  n = AddShown(&music, 1, out, n, max);
  n = AddShown(&effects, 1, out, n, max);
  n = AddShown(&vibrate, 1, out, n, max);
  return AddShown(&motion, 1, out, n, max);
}

// Does not look at shown, so the vibration button is found by its name even while it is hidden; an
// unknown name gives null.
const Button* PauseScreen::FindButton(std::string_view name) const {
  for (const Button* b : {&resume, &home, &sound, &drawRate, &music, &effects, &vibrate, &motion})
    if (b->name == name) return b;
  return nullptr;
}

}  // namespace Pellmora

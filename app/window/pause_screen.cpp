/*
 * Dims the game and shows the pause sign with key hints until a tap anywhere, Space or the pause
 * key makes the host resume. ScreenSet draws the active screen first, so the see-through shade
 * falls over it.
 */
#include "app/window/pause_screen.h"

#include "app/window/bitmap_font.h"
#include "app/window/palette.h"

namespace Pellmora {

void PauseScreen::Update(UiContext& ui, const FrameInput& in) {
  if (in.tap || in.space || in.pauseKey) ui.host.Resume();
}

void PauseScreen::Draw(UiContext& ui) {
  Canvas& c = ui.canvas;
  c.Rect(0, 0, ui.width, ui.height, Palette::kShade);
  float cy = ui.height * 0.5f;
  // Two bars: the pause sign reads without words.
  c.Rect(ui.width * 0.5f - 44, cy - 170, 30, 90, Palette::kWhite);
  // The bars mirror each other about the centre, 14 pixels from it on either side.
  c.Rect(ui.width * 0.5f + 14, cy - 170, 30, 90, Palette::kWhite);
  BitmapFont::DrawCentred(c, "PAUSED", ui.width * 0.5f, cy - 50, 8, Palette::kWhite);
  BitmapFont::DrawCentred(c, ui.host.Suspended() ? "THE WINDOW WAS LEFT - TAP TO GO ON" : "TAP TO GO ON", ui.width * 0.5f,
                          cy + 30, 3, Palette::kYellow);
  // Only the label is chosen here; Update does not act on the mute key.
  BitmapFont::DrawCentred(c, ui.host.Muted() ? "M SOUND IS OFF" : "M SOUND IS ON", ui.width * 0.5f, cy + 90, 3,
                          Palette::kWhite);
  BitmapFont::DrawCentred(c, "F11 FULL SCREEN", ui.width * 0.5f, cy + 125, 3, Palette::kWhite);
}

}  // namespace Pellmora

#pragma once
// The pause screen, over the game in play: go on, home, sound on or off, how often to draw, reduced
// motion and, on a phone, vibration. A tap away from its buttons, Space, Esc or P goes on too; the game's own state is
// never touched, the window only stops stepping it.
#include <array>

#include "app/front/screens/screen.h"

namespace Pellmora {

// The drawing rate the pause screen's button moves on to from `cap`.
int NextDrawCap(int cap);
// The volume the pause screen's buttons move on to: 100, 70, 40, 0 and round again.
int NextVolume(int percent);

class PauseScreen : public ScreenUnit {
 public:
  void Init(UiContext& ui) override;
  Answer Update(UiContext& ui, const FrameInput& in) override;
  void Answered(UiContext& ui) override;
  void Draw(UiContext& ui) override;
  const Button* FindButton(std::string_view name) const override;
  std::size_t Controls(const Button** out, std::size_t max) const override;

 private:
  void Layout(const UiContext& ui);
  Button resume{"ResumeBtn", "GO ON"};
  Button home{"HomeBtn", "HOME"};
  Button sound{"SoundBtn", "SOUND ON"};
  Button drawRate{"FpsBtn", "SMOOTH"};  // the drawing rate: the display's, 60 or 30 a second
  Button music{"MusicBtn", "MUSIC"}, effects{"EffectsBtn", "EFFECTS"};  // each volume in steps
  Button vibrate{"VibrateBtn", "VIBRATE ON"};  // a phone's buzz on a death or a break
  Button motion{"MotionBtn", "MOTION FULL"};   // reduced motion: no shake, flash or confetti
  char drawLabel[24] = "", musicLabel[24] = "", effectsLabel[24] = "";
  float signY = 0, signH = 90, pausedY = 0, pausedPx = 8, hintY = 0;  // the words over the buttons, in points
};

}  // namespace Pellmora

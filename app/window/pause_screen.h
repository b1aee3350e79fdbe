#pragma once
// The pause screen, over the game in play: go on, home, sound on or off. A tap away from its buttons,
// Space, Esc or P goes on too; the game's own state is never touched, the window only stops stepping it.
#include <array>

#include "app/window/screen.h"

namespace Pellmora {

class PauseScreen : public ScreenUnit {
 public:
  void Init(UiContext& ui) override;
  void Update(UiContext& ui, const FrameInput& in) override;
  void Draw(UiContext& ui) override;
  const Button* FindButton(std::string_view name) const override;

 private:
  void Layout(const UiContext& ui);
  Button resume{"ResumeBtn", "GO ON"};
  Button home{"HomeBtn", "HOME"};
  Button sound{"SoundBtn", "SOUND ON"};
};

}  // namespace Pellmora

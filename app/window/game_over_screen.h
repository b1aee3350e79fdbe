#pragma once
// The game-over screen, which the menu layer shows 1.0 s after the run ends: score, best score, coins, a
// restart control and the mode buttons.
#include <array>

#include "app/window/screen.h"

namespace Pellmora {

class GameOverScreen : public ScreenUnit {
 public:
  void Init(UiContext& ui) override;
  void Update(UiContext& ui, const FrameInput& in) override;
  void Draw(UiContext& ui) override;
  const Button* FindButton(std::string_view name) const override;

 private:
  void Layout(const UiContext& ui);
  Button restart{"RestartBtn", "RESTART"};
  std::array<Button, 3> modes;
};

}  // namespace Pellmora

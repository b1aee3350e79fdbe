#pragma once
// The in-game screen: score, coins and each running power-up with its time left, and a pause control.
// A tap anywhere else is the cube's dash.
#include "app/window/screen.h"

namespace Pellmora {

class InGameScreen : public ScreenUnit {
 public:
  void Init(UiContext& ui) override;
  void Update(UiContext& ui, const FrameInput& in) override;
  void Draw(UiContext& ui) override;
  const Button* FindButton(std::string_view name) const override;

 private:
  Button pause{"PauseBtn", "II"};
  float shownAt = 0;  // real time the screen came up, for the first hint
};

// The game's numbers in the corners; the game-over screen draws them too.
void DrawScoreAndCoins(UiContext& ui);

}  // namespace Pellmora

#pragma once
// The game-over screen, which the menu layer shows 1.0 s after the run ends: score, the mode's best,
// coins, a retry, the way home and the mode buttons. A tap, a click or Space anywhere else retries the
// same mode, once kRetryGuard has passed, so the tap that ended the run does not restart it at once.
// Where the game has a board, SUBMIT sends the run (the name entry first, the first time) and the line
// under the buttons says what the board made of it: the rank, the reason it was refused, or no network.
#include <array>

#include "app/front/screens/screen.h"

namespace Pellmora {

class GameOverScreen : public ScreenUnit {
 public:
  static constexpr float kRetryGuard = 0.4f;  // real seconds from the screen coming up

  void Init(UiContext& ui) override;
  Answer Update(UiContext& ui, const FrameInput& in) override;
  void Answered(UiContext& ui) override;
  void Draw(UiContext& ui) override;
  const Button* FindButton(std::string_view name) const override;
  std::size_t Controls(const Button** out, std::size_t max) const override;

 private:
  void Layout(const UiContext& ui);
  Button restart{"RestartBtn", "RETRY"};
  Button home{"HomeBtn", "HOME"};
  Button submit{"SubmitBtn", "SUBMIT"};
  char submitLine[160] = "";
  std::array<Button, 3> modes;
  RectF panel;            // the card with the run's numbers, RETRY and HOME, in points
  float gameOverPx = 7;   // its title's size
  Pt another;             // "OR PLAY ANOTHER MODE", its top centre
  float shownAt = 0;
};

}  // namespace Pellmora

#pragma once
// The start screen: the three mode buttons, the character picker and, until the first run since the
// program started has ended, the extra-coin buttons. The game has not started while it shows. The
// picker shows every character; one still locked wears a lock and its price, with an UNLOCK button
// that spends the coins, and the run is played with the last unlocked pick until then. Each gift comes
// once a day; while it waits its button says when the next comes. DAILY switches the mode buttons to the
// day's course, the same for every player on that date, with the day's bests under them.
#include <array>

#include "app/front/screen.h"
#include "app/front/unlock_flourish.h"

namespace Pellmora {

class StartScreen : public ScreenUnit {
 public:
  void Init(UiContext& ui) override;
  void Update(UiContext& ui, const FrameInput& in) override;
  void Draw(UiContext& ui) override;
  const Button* FindButton(std::string_view name) const override;
  std::size_t Controls(const Button** out, std::size_t max) const override;

 private:
  void Layout(const UiContext& ui);
  void Browse(UiContext& ui, int step);
  void DrawDemoTag(UiContext& ui);
  void DrawPicker(UiContext& ui);
  void DrawCharacterRow(UiContext& ui);
  std::array<Button, 3> modes;
  std::array<Button, 2> picker;  // previous, next character
  std::array<Button, 2> gifts;   // the extra-coin buttons
  Button unlock{"UnlockBtn", "UNLOCK"};  // under a locked character: spends its price
  Button daily{"DailyBtn", "DAILY"};     // the day's course on or off
  UnlockFlourish flourish;  // a character just bought
  int preview = 0;  // the character the picker shows (0: the current one); a locked one is only shown
  char unlockLabel[24] = "UNLOCK";
  char giftLabels[2][64] = {};
};

}  // namespace Pellmora

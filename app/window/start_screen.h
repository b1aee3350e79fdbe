#pragma once
// The start screen: the three mode buttons, the character picker and, until the first run since the
// program started has ended, the extra-coin buttons. The game has not started while it shows.
#include <array>

#include "app/window/screen.h"

namespace Pellmora {

class StartScreen : public ScreenUnit {
 public:
  void Init(UiContext& ui) override;
  void Update(UiContext& ui, const FrameInput& in) override;
  void Draw(UiContext& ui) override;
  const Button* FindButton(std::string_view name) const override;

  static constexpr int kGiftSmall = 10;
  static constexpr int kGiftLarge = 25;

 private:
  void Layout(const UiContext& ui);
  void DrawDemoTag(UiContext& ui);
  std::array<Button, 3> modes;
  std::array<Button, 2> picker;  // previous, next character
  std::array<Button, 2> gifts;   // the extra-coin buttons
  bool giftTaken[2] = {false, false};  // each gift once per program run
};

}  // namespace Pellmora

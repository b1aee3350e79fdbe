#pragma once
// The BOARDS screen, over the start screen: each mode's best 20 on the board, of all time or of today's
// daily course, with the player's name. Without a network it says so; the front end asks for the boards
// again each time it comes up.
#include <array>

#include "app/front/screens/screen.h"

namespace Pellmora {

class BoardsScreen : public ScreenUnit {
 public:
  void Init(UiContext& ui) override;
  Answer Update(UiContext& ui, const FrameInput& in) override;
  void Draw(UiContext& ui) override;
  const Button* FindButton(std::string_view name) const override;
  std::size_t Controls(const Button** out, std::size_t max) const override;

 private:
  void Layout(const UiContext& ui);
  std::array<Button, 3> modeTabs{Button{"BoardMode0Btn", "ENDLESS"}, Button{"BoardMode1Btn", "SHEETS"},
                                 Button{"BoardMode2Btn", "BOSS"}};
  Button daily{"BoardDailyBtn", "ALL TIME"};  // switches between all time and today's daily course
  Button back{"BoardsBackBtn", "BACK"};
  Button watch{"BoardWatchBtn", "WATCH BEST"};  // the shown board's best run played back
  int mode = 0;
  bool today = false;
  RectF panel;
  float titleY = 0, listY = 0, rowH = 20, footY = 0;
  bool compact = false;  // a short screen: BACK beside who the player is, under the list
};

}  // namespace Pellmora

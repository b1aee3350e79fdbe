#pragma once
// The name entry, over the game-over screen the first time the player sends a run: a name of 3 to 12
// characters of A-Z, 0-9, space, '-' and '_' (platform/services/player_identity.h), typed on keys of
// the screen's own, so a finger, a mouse and a gamepad all spell it. OK answers the name (kept, and the
// run sent); BACK goes back to the game-over screen with nothing kept.
#include <array>

#include "app/front/screens/screen.h"

namespace Pellmora {

class NameScreen : public ScreenUnit {
 public:
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";  // and SPACE
  static constexpr std::size_t kKeys = kLetters.size();

  NameScreen();
  void Init(UiContext& ui) override;
  Answer Update(UiContext& ui, const FrameInput& in) override;
  void Draw(UiContext& ui) override;
  const Button* FindButton(std::string_view name) const override;
  std::size_t Controls(const Button** out, std::size_t max) const override;
  std::string_view Typed() const { return {typed.data(), length}; }

 private:
  void Layout(const UiContext& ui);
  Answer Ok() const;
  std::array<Button, kKeys> keys;
  Button erase{"NameDelBtn", "DEL"};
  Button space{"NameSpaceBtn", "SPACE"};
  Button ok{"NameOkBtn", "OK"};
  Button back{"NameBackBtn", "BACK"};
  std::array<char, 16> typed{};
  std::size_t length = 0;
  RectF panel;
  float titleY = 0, nameY = 0, faultY = 0, ruleH = 16;
};

}  // namespace Pellmora

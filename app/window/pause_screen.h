#pragma once
// The pause screen, over whatever was showing. A tap, Space, Esc or P goes on; the game's own state is
// never touched, the window only stops stepping it.
#include "app/window/screen.h"

namespace Pellmora {

class PauseScreen : public ScreenUnit {
 public:
  void Init(UiContext&) override {}
  void Update(UiContext& ui, const FrameInput& in) override;
  void Draw(UiContext& ui) override;
  const Button* FindButton(std::string_view) const override { return nullptr; }
};

}  // namespace Pellmora

#pragma once
// The in-game screen: score, coins and each running power-up with its time left, and a pause control.
// A tap anywhere else is the cube's dash.
#include "app/front/screens/screen.h"
#include "gameplay/flow/game_mode.h"

namespace Pellmora {

class InGameScreen : public ScreenUnit {
 public:
  void Init(UiContext& ui) override;
  Answer Update(UiContext& ui, const FrameInput& in) override;
  void Draw(UiContext& ui) override;
  const Button* FindButton(std::string_view name) const override;
  // In play the gamepad's face buttons dash: there is nothing to walk.
  std::size_t Controls(const Button**, std::size_t) const override { return 0; }

 private:
  Button pause{"PauseBtn", "II"};
  float shownAt = 0;  // real time the screen came up, for the first hint
  float lastDrawn = 0;  // real time of the last drawing, for the hint's fade
  float hintOpacity = 1;
};

// The HUD's places, all along the top left: the top right is where the sun stands and where the sheets'
// gears and the boss come to the right edge, which a card there would hide.
struct HudLayout {
  RectF scoreCard{12, 12, 150, 94};
  RectF coinCard{};    // right of the score, as wide as its number
  RectF pauseButton{};  // right of the coins
  static HudLayout For(long long coins);
};

// A running power-up's card: its icon, what it has left (`value`) and its name, each inside the card.
struct TimerCard {
  RectF card, value, label;
  static TimerCard At(float x, float y, const char* value, const char* label);
  static constexpr float kTop = 16;  // the first row's top
};

// A line of words on a dark card, centred across the screen: the card's box in points, and where and how
// large its words are drawn (broken into lines on a narrow screen).
struct LineCard {
  static constexpr float kPad = 10;  // above and below the words
  RectF box;
  float textY = 0, px = 3, room = 0;
  // Its words from `y` down, or ending at `y` with `above`.
  static LineCard At(float width, float y, const char* text, bool above = false);
};

// The in-game hint's card on a screen of `width` x `height` points whose world's view is `band`: under
// the view where the screen has room there (upright), else in the bottom left of the picture, on the
// ground strip below the cube's lowest bounce. Where the play still passes under it, it is not drawn.
inline constexpr float kHintMargin = 6;    // from the picture's bottom, and twice that from its left
inline constexpr float kHintShare = 0.7f;  // of the picture's width, at most, at the bottom
LineCard HintCard(float width, float height, RectF band, const char* text);

// The first hint of a mode: what to do and what ends the run.
const char* ModeHint(GameMode mode);
// The line said when a power-up is picked up, or null: the newest one running for under kSaySeconds.
inline constexpr float kPowerUpSaySeconds = 2.5f;
const char* PowerUpSaying(const PowerUpTimers& timers);

// The game's numbers in the top left; the game-over screen draws them too.
void DrawScoreAndCoins(UiContext& ui);

}  // namespace Pellmora

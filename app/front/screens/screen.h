#pragma once
// The menu layer's screens in the window. Each screen is its own small unit with the same hooks: Init
// when it comes up, Update with the loop's input (answering what the player chose), Draw, Unload when it
// goes; the window's one switch unloads the old screen before it inits the new one.
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "app/front/draw/canvas.h"
#include "app/front/screens/answer.h"
#include "app/front/input/frame_input.h"
#include "app/front/draw/stage.h"
#include "gameplay/flow/game_mode.h"

namespace Pellmora {

class BoardDesk;
class Engine;
class MenuLayer;
class ScenePainter;
class PowerUpTimers;
struct RunState;
struct Services;

// What a screen may read of the game around it; what the player chooses it answers (answer.h).
class UiView {
 public:
  virtual ~UiView() = default;
  // Seconds until extra-coin gift `gift` (0 or 1) can be taken again, 0 when it can be now.
  virtual int64_t GiftWait(int gift) const = 0;
  // The daily course: the day the mode buttons play while it is on (none while off), and the best score
  // of that day's course in a mode.
  virtual std::optional<int64_t> Daily() const = 0;
  virtual int64_t DailyBest(int mode) const = 0;
  // The coins the last run (or the one in play) put in the wallet.
  virtual int64_t RunCoins() const = 0;
  // Characters beyond the first are unlocked with coins, at their price.
  virtual bool Unlocked(int character) const = 0;
  virtual int Price(int character) const = 0;
  // Whether the player has ever scored in the mode: until then its first hint shows.
  virtual bool ScoredIn(int mode) const = 0;
  // The drawing rate the player chose (0: the display's refresh).
  virtual int DrawCap() const = 0;
  // The music's and the effects' volumes apart, in percent, kept with the progress.
  virtual int Volume(AudioChannel channel) const = 0;
  virtual bool Muted() const = 0;
  virtual bool Suspended() const = 0;  // paused because the window lost focus or went away
  virtual bool FullScreen() const = 0;
  // The player plays by touch (a finger touched, or the device's pointer is a finger): hints name no key.
  virtual bool TouchInput() const = 0;
  // Short vibrations on a death and a break: whether the platform has them, and the player's setting.
  virtual bool CanVibrate() const = 0;
  virtual bool Vibrates() const = 0;
  // Reduced motion, kept with the progress: no shake, flash or confetti is drawn.
  virtual bool ReducedMotion() const = 0;
  // The board (app/front/boards/board_desk.h), where one is set (--server, or the page's own origin):
  // null without one. The player's name on it (empty until chosen), whether the run on the game-over
  // screen can be sent (Choice::Submit), and today's date for its daily boards.
  virtual const BoardDesk* Board() const = 0;
  virtual std::string_view PlayerName() const = 0;
  virtual bool CanSubmit() const = 0;  // the run was recorded whole and is not sent yet
  virtual int64_t Today() const = 0;
};

struct UiContext {
  Canvas& canvas;
  const UiView& view;
  Services& player;           // the player's coins, bests and character
  const RunState& playerRun;  // the mode of the player's run and the count of ended runs
  MenuLayer* menu;
  const ScenePainter& painter;
  const PowerUpTimers& timers;
  float width, height;  // the interface's points (app/front/draw/stage.h), from the picture's top left
  float time;           // real seconds, for on-screen motion
  const char* deathCause = "";  // what ended the last run ("A GEAR"), or ""
  const Engine* shown = nullptr;  // the scene drawn behind the screen
  RectF band{0, 0, 1280, 720};    // the world's view, in points: the play goes on there
  Stage stage{};                  // the picture, in logical pixels
  bool covered = false;           // another screen lies over this one (paused): its passing lines wait
  // Shorter than the world's view and wide: the screens put their parts side by side.
  bool Short() const { return height < 620 && width >= 760; }
  // Too narrow for a row of the three mode buttons: the screens stack their parts.
  bool Narrow() const { return width < 880; }
};

struct Button {
  std::string_view name;   // the control's name, "Mode1Btn"
  std::string_view label;  // what it says
  RectF rect{};
  bool shown = true;
  bool Hit(Pt p) const {
    return shown && p.x >= rect.x && p.x < rect.x + rect.w && p.y >= rect.y && p.y < rect.y + rect.h;
  }
  Pt Centre() const { return {rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f}; }
};

class ScreenUnit {
 public:
  virtual ~ScreenUnit() = default;
  virtual void Init(UiContext& ui) = 0;
  // What the player chose with this loop's input, for the front end to act on.
  virtual Answer Update(UiContext& ui, const FrameInput& in) = 0;
  // The front end has acted on the answer: the screen shows what changed (a label, a button gone).
  virtual void Answered(UiContext& /*ui*/) {}
  virtual void Draw(UiContext& ui) = 0;
  virtual void Unload() {}
  // The screen's control of that name, or null; tests and the keyboard find buttons by name.
  virtual const Button* FindButton(std::string_view name) const = 0;
  // Its controls in the order a gamepad's d-pad walks them; returns how many it wrote (at most `max`).
  virtual std::size_t Controls(const Button** out, std::size_t max) const = 0;
};

// Shared drawing for the screens.
// The label at `px` font pixels, or (0) the largest that fits the button.
void DrawButton(Canvas& canvas, const Button& b, Rgba face, Rgba ink, float px = 0);
// The largest label size at which every one of `buttons` fits its own.
float CommonLabelPixel(std::initializer_list<const Button*> buttons);
void DrawPanel(Canvas& canvas, float x, float y, float w, float h, Rgba face);
// The mode's name on its button and in its best: "ENDLESS", "SHEETS", "BOSS".
const char* ModeTitle(GameMode mode);
// The three mode buttons across `width` points centred on `centreX`, from `top`: in a row where it
// holds them, else one above another.
bool ModeButtonsInRow(float width);
float ModeButtonsHeight(float width);
std::array<Button, 3> ModeButtons(float centreX, float top, float width);
void DrawModeButtons(Canvas& canvas, const std::array<Button, 3>& buttons);
// Tops for blocks of these heights stacked from `top` to `bottom`, the room left over shared out
// between and around them (at most `maxGap` a gap, the rest around the whole).
template <std::size_t N>
std::array<float, N> Stack(const std::array<float, N>& heights, float top, float bottom, float maxGap = 48);
const Button* FindIn(const Button* buttons, std::size_t count, std::string_view name);
// Appends the shown ones of `buttons` to `out` (within `max`), returning the new count.
std::size_t AddShown(const Button* buttons, std::size_t count, const Button** out, std::size_t at, std::size_t max);

template <std::size_t N>
std::array<float, N> Stack(const std::array<float, N>& heights, float top, float bottom, float maxGap) {
  float total = 0;
  for (float h : heights) total += h;
  const float room = std::max(0.0f, bottom - top - total);
  const float gap = std::min(maxGap, room / static_cast<float>(N + 1));
  float y = top + (room - gap * static_cast<float>(N - 1)) * 0.5f;
  std::array<float, N> tops{};
  for (std::size_t i = 0; i < N; ++i) {
    tops[i] = y;
    y += heights[i] + (heights[i] > 0 ? gap : 0);
  }
  return tops;
}

}  // namespace Pellmora

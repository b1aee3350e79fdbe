#pragma once
// Turns real time into fixed simulation steps: real seconds go into an accumulator, and every whole
// step in it runs with the same delta, so the game's speed does not depend on the display. A stall
// (a dragged window, a slow disk) is cut to kMaxStall, and at most kMaxSteps run before a frame is drawn;
// what is left over beyond that is dropped rather than carried into a burst later.
namespace Pellmora {

class FramePacer {
 public:
  static constexpr double kMaxStall = 0.25;
  static constexpr int kMaxSteps = 5;

  explicit FramePacer(double stepSeconds) : step(stepSeconds > 0 ? stepSeconds : 1.0 / 30.0) {}

  // Adds `realSeconds` (negative counts as 0) and returns how many steps to run now.
  int Advance(double realSeconds);
  // Forgets the time gathered so far: after a pause the game goes on from where it stood.
  void Reset() { accumulator = 0; }
  // Real seconds until the next step is due.
  double UntilNextStep() const { return step - accumulator; }
  double Step() const { return step; }
  // Steps' worth of real time dropped so far (stalls cut, bursts beyond kMaxSteps): frames the player
  // never saw, for the window's dropped-frame count.
  double LostSteps() const { return lostSeconds / step; }
  // The share of the next step gathered so far, 0..1: where a frame drawn now stands between steps.
  double Share() const { return accumulator / step; }

 private:
  double step;
  double accumulator = 0;
  double lostSeconds = 0;
};

}  // namespace Pellmora

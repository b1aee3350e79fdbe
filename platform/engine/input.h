#pragma once
// What the player did this frame, as gameplay reads it: whether a tap came (a click, a touch, the space
// key, a replay's press). The front end or the headless runner gives it before a step.
namespace Pellmora {

class Input {
 public:
  bool Tapped() const { return tapped; }
  void Tap() { tapped = true; }
  void Clear() { *this = Input{}; }

 private:
  bool tapped = false;
};

}  // namespace Pellmora

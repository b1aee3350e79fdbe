#pragma once
// The moment a character is bought, over the shop's picker for a second and a half: rays and stars
// burst out of the new character and UNLOCKED rises over it. With reduced motion only the word and a
// still ring of light show, for as long.
#include "app/front/draw/canvas.h"

namespace Pellmora {

class UnlockFlourish {
 public:
  static constexpr float kSeconds = 1.5f;

  void Start(int character, float now) {
    shownFor = character;
    startedAt = now;
  }
  // The character whose moment it is at `now`, 0 when none is.
  int Showing(float now) const { return shownFor != 0 && now >= startedAt && now < startedAt + kSeconds ? shownFor : 0; }
  void Draw(Canvas& canvas, Pt centre, float now, bool reducedMotion) const;

 private:
  int shownFor = 0;
  float startedAt = 0;
};

}  // namespace Pellmora

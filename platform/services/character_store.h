#pragma once
// The character selection store and picker. The index counts from 1 and always names a character.
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/math.h"

namespace Pellmora {

struct Character {
  std::string name;
  Color trailColor;
  std::string look;  // the look the front end draws the cube with
  int price = 0;     // coins to unlock it; the first character is always free
};

class CharacterStore {
 public:

  int CurrentIndex() const { return currentIndex; }
  const std::vector<Character>& Characters() const { return characters; }
  // The picker: keeps the index within 1 .. number of characters and announces a change.
  void Pick(int index);
  // The scene declares the characters; the index is kept within the new list (a change is announced).
  void SetCharacters(std::vector<Character> list);
  void ResetAll();
  Event<> CharacterChanged;

 private:
  int Clamp(int index) const;
  int currentIndex = 1;
  std::vector<Character> characters;
};

}  // namespace Pellmora

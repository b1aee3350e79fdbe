#include "platform/services/character_store.h"

#include <algorithm>

namespace Pellmora {

int CharacterStore::Clamp(int index) const {
  // An empty roster counts as one, so clamp's bounds stay ordered; index 5 of 3 characters becomes
  // 3.
  int n = std::max<int>(1, static_cast<int>(characters.size()));
  return std::clamp(index, 1, n);
}

void CharacterStore::Pick(int index) {
  int i = Clamp(index);
  if (i == currentIndex) return;
  currentIndex = i;
  CharacterChanged.Raise();
}

void CharacterStore::SetCharacters(std::vector<Character> list) {
  characters = std::move(list);
  int i = Clamp(currentIndex);
  if (i == currentIndex) return;
  currentIndex = i;  // a shorter roster moved the choice: the cube must change its look too
  CharacterChanged.Raise();
}

void CharacterStore::ResetAll() {
  currentIndex = 1;
  characters.clear();
  CharacterChanged.Clear();
}

}  // namespace Pellmora

#pragma once
// The player's coins. It also owns a scene object under which a coin can be parked.
#include <cstdint>

#include "platform/engine/event.h"

namespace Pellmora {

class GameObject;

class CoinWallet {
 public:
  void AddCoins(int coins);
  int64_t Total() const { return total; }
  void SetTotal(int64_t t) { total = t; }
  // Coins added since the program started (or since ResetAll), for run summaries.
  int64_t AddedThisSession() const { return added; }
  void ResetAll() {
    total = 0;
    added = 0;
    parkingObject = nullptr;  // it belonged to a scene that is gone
  }
  GameObject* parkingObject = nullptr;  // set by the scene
  Event<int> CoinsAdded;

 private:
  int64_t total = 0;
  int64_t added = 0;
};

}  // namespace Pellmora

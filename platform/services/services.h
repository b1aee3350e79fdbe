#pragma once
// The services one run of the game talks to: its score keeper, coin wallet, sound player and character
// store. Each service's Instance() is the current set's. A runner owns a set of its own and makes it
// current whenever it makes its engine current, so two runners (the window's player and the title
// screen's demo) never share points, coins or sounds, and a test starts from a fresh set by making one.
// Until a runner or a test makes one current, the program's own set is: the window's player plays with
// it, and the saved progress fills it.
#include "platform/services/character_store.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"
#include "platform/services/sound_player.h"

namespace Pellmora {

struct Services {
  ScoreKeeper score;
  CoinWallet wallet;
  SoundPlayer sound;
  CharacterStore characters;

  Services() = default;
  ~Services();  // a current set that goes hands over to the program's own
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  void MakeCurrent();
  static Services& Current();
  static Services& Program();
};

// Makes a set current for as long as it lives, then puts back the set that was current before.
class ServicesScope {
 public:
  explicit ServicesScope(Services& services) : previous(&Services::Current()) { services.MakeCurrent(); }
  ~ServicesScope() { previous->MakeCurrent(); }
  ServicesScope(const ServicesScope&) = delete;
  ServicesScope& operator=(const ServicesScope&) = delete;

 private:
  Services* previous;
};

}  // namespace Pellmora

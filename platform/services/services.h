#pragma once
// The services one run of the game talks to: its score keeper, coin wallet, sound player and character
// store. A run provides its set to its engine (Runner does), and the gameplay reaches it through the
// engine its objects live in; an engine given none makes a fresh set of its own the first time one is
// asked for. So two runs (the window's player and the title screen's demo) never share points, coins or
// sounds, and a test on an engine of its own starts from a fresh set.
#include "platform/services/character_store.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"
#include "platform/services/sound_player.h"

namespace Pellmora {

class Component;
class Engine;

struct Services {
  ScoreKeeper score;
  CoinWallet wallet;
  SoundPlayer sound;
  CharacterStore characters;

  Services() = default;
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // The set of the run `world` plays.
  static Services& Of(Engine& world);
  // For a reader: the set of `world`, or a fresh set's readings while it has none yet.
  static const Services& Of(const Engine& world);
  // The set of the run the component's object plays in.
  static Services& Of(const Component& c);
};

}  // namespace Pellmora

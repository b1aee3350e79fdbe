#pragma once
// The sound a front end drives besides the game's own sounds: the menus' tune, the player's volumes,
// mute and pause. The desktop's audio device and the page's Web Audio both give it.
#include "platform/services/sound_player.h"

namespace Pellmora {

class FrontEndAudio : public SoundBackend {
 public:
  // The title and game-over screens' tune, while no run's music plays.
  virtual void SetMenuMusic(bool on) = 0;
  // The player's music and effects volumes, in percent.
  virtual void SetVolumes(int musicPercent, int effectsPercent) = 0;
  virtual void SetMuted(bool muted) = 0;
  // A paused game is silent; the sounds resume where they were.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace Pellmora

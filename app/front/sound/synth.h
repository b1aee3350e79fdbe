#pragma once
// The game's sounds and its music, synthesised in code when the audio starts: no sound files.
#include <array>
#include <vector>

#include "platform/services/sound_player.h"

namespace Pellmora {

struct SoundBank {
  int sampleRate = 44100;
  std::array<std::vector<float>, static_cast<std::size_t>(SoundId::Count)> sounds;  // mono, peak <= 1
  std::vector<float> music;      // the run's music: one seamless loop, mono, peak <= 1
  std::vector<float> menuMusic;  // the title and game-over screens' own loop
  const std::vector<float>& Sound(SoundId id) const { return sounds[static_cast<std::size_t>(id)]; }
};

SoundBank SynthesiseSounds(int sampleRate);

}  // namespace Pellmora

#pragma once
// Mixes the synthesised sounds and the music into one mono stream. The three flags the gameplay passes
// with every sound mean this here:
//   special        the voice is never cut short: when all voices are busy a new sound takes the oldest
//                  ordinary voice, and a new sound is dropped when every voice is special. While a
//                  special voice sounds, the ordinary voices and the music are ducked to kDuck; the
//                  special voice itself is never ducked.
//   autoScale      the voice's volume scale falls as voices overlap: maxScale / sqrt(voices sounding),
//                  worked out again for every block, so a burst of coins does not clip.
//   maxScale       the cap on that voice's volume scale, clamped to [0, 1]: without auto-scaling the voice
//                  plays at exactly this scale, with it never louder.
// A voice's gain is its sound's own level times its volume scale (times kDuck when ducked).
// Called from the game thread (Play, music) and the audio thread (Mix): the caller locks.
#include <array>
#include <cstdint>
#include <vector>

#include "app/front/sound/synth.h"

namespace Pellmora {

class Mixer {
 public:
  static constexpr int kVoices = 8;
  static constexpr float kDuck = 0.5f;
  static constexpr float kMusicLevel = 0.55f;

  struct Voice {
    const std::vector<float>* samples = nullptr;  // null: free
    std::size_t position = 0;
    SoundId id = SoundId::Dash;
    bool special = false;
    bool autoScale = false;
    float maxScale = 1;
    uint64_t startedAt = 0;  // play order, to find the oldest
    float lastGain = 0;      // the gain of the latest block, for tests and meters
  };

  explicit Mixer(const SoundBank& bank);

  // False when the sound was dropped (every voice special and busy).
  bool Play(SoundId id, bool special, bool autoScale, float maxScale);
  // The run's music (the gameplay starts and stops it).
  void StartMusic(bool loop);
  void StopMusic();
  // The screens' own tune, looped while no run's music plays (the title and game-over screens).
  void SetMenuMusic(bool on);
  bool MusicPlaying() const { return musicOn; }
  bool MenuMusicPlaying() const { return musicOn && track == &bank.menuMusic; }
  // The player's two volumes, 0..1: the music's and every other sound's.
  void SetVolumes(float music, float effects);
  void SetMuted(bool m) { muted = m; }
  bool Muted() const { return muted; }

  // Adds nothing, writes `frames` samples; a muted mixer writes silence but its voices go on.
  void Mix(float* out, int frames);

  int SoundingVoices() const;
  const std::array<Voice, kVoices>& Voices() const { return voices; }
  static float Level(SoundId id);  // each sound's own loudness

 private:
  const SoundBank& bank;
  std::array<Voice, kVoices> voices{};
  uint64_t plays = 0;
  const std::vector<float>* track = nullptr;  // the music that plays: the run's or the menu's
  std::size_t musicPosition = 0;
  float musicVolume = 1, effectsVolume = 1;
  bool musicOn = false;
  bool musicLoop = true;
  bool muted = false;
};

}  // namespace Pellmora

#pragma once
// The sound player's backend in the window: the synthesised bank mixed on SDL's audio thread. Without
// an audio device the game plays silently after one line on standard error.
#include <SDL.h>

#include <memory>

#include "app/window/mixer.h"
#include "platform/services/sound_player.h"

namespace Pellmora {

class AudioOut : public SoundBackend {
 public:
  AudioOut() = default;
  ~AudioOut() override;
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  // Opens the default device and synthesises the sounds; false (and one line on stderr) without one.
  bool Open();
  bool IsOpen() const { return device != 0; }

  void PlaySound(SoundId id, const SoundOptions& options) override;
  void PlayMusic(bool loop) override;
  void StopMusic() override;

  // The title and game-over screens' tune, while no run's music plays.
  void SetMenuMusic(bool on);
  // The player's music and effects volumes, in percent.
  void SetVolumes(int musicPercent, int effectsPercent);

  void SetMuted(bool m);
  bool Muted() const { return muted; }
  // A paused game is silent; the sounds resume where they were.
  void SetPaused(bool p);

 private:
  static void Callback(void* self, Uint8* stream, int length);

  SDL_AudioDeviceID device = 0;
  std::unique_ptr<SoundBank> bank;
  std::unique_ptr<Mixer> mixer;
  bool muted = false;
  bool paused = false;
  bool menuMusic = false;
  int musicVolume = 100, effectsVolume = 100;
};

}  // namespace Pellmora

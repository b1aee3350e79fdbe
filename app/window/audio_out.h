#pragma once
// The sound player's backend in the window: the synthesised bank mixed on SDL's audio thread. Without
// an audio device the game plays silently after one line on standard error.
//
// The sounds are synthesised on a thread of their own while the first frames are drawn, so the window
// does not wait for them: until they are ready the device plays silence, sounds asked for are skipped
// and music asked for starts when they are.
#include <SDL.h>

#include <atomic>
#include <memory>
#include <thread>

#include "app/front/sound/front_end_audio.h"
#include "app/front/sound/mixer.h"

namespace Pellmora {

class AudioOut : public FrontEndAudio {
 public:
  AudioOut() = default;
  ~AudioOut() override;
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  // Opens the default device and starts synthesising the sounds; false (and one line on stderr) without
  // a device.
  bool Open();
  bool IsOpen() const { return device != 0; }
  // The sounds are synthesised and mixed (never true without a device).
  bool SoundsReady() const { return ready.load(std::memory_order_acquire); }
  // The mixer is playing the music (false until the sounds are ready).
  bool MusicPlaying() const;

  void PlaySound(SoundId id, const SoundOptions& options) override;
  void PlayMusic(MusicRepeat repeat) override;
  void StopMusic() override;

  // The title and game-over screens' tune, while no run's music plays.
  void SetMenuMusic(bool on) override;
  // The player's music and effects volumes, in percent.
  void SetVolumes(int musicPercent, int effectsPercent) override;

  void SetMuted(bool m) override;
  bool Muted() const { return muted; }
  // A paused game is silent; the sounds resume where they were.
  void SetPaused(bool p) override;

 private:
  static void Callback(void* self, Uint8* stream, int length);
  void Synthesise(int sampleRate);

  SDL_AudioDeviceID device = 0;
  // Set once by the synthesis thread, under the device's lock; until then the callback writes silence.
  std::unique_ptr<SoundBank> bank;
  std::unique_ptr<Mixer> mixer;
  std::thread synthesis;
  std::atomic<bool> ready{false};
  // Written under the device's lock while it is open: the synthesis thread hands them to the mixer.
  bool muted = false;
  bool musicWanted = false;
  bool musicLoop = true;
  bool menuMusic = false;
  int musicVolume = 100, effectsVolume = 100;
  bool paused = false;
};

}  // namespace Pellmora

/*
 * Sound is pulled by SDL's audio thread through Callback, while the game's calls and the synthesis
 * thread change the same mixer. They meet under the device's lock, which SDL holds around the
 * callback, so Callback takes none itself. Until the mixer exists, music requests and settings are
 * only stored in the fields; Synthesise applies them as it installs the mixer, and later calls
 * reach it directly.
 */
#include "app/window/audio_out.h"

#include <cstdio>
#include <cstring>

#include "app/window/quiet_stderr.h"

namespace Pellmora {

// The join comes first because the thread still needs the device for its lock. Closing the device
// then ends the callback before the mixer it reads is destroyed with the members.
AudioOut::~AudioOut() {
  if (synthesis.joinable()) synthesis.join();  // it hands its bank over under the device's lock
  if (device) SDL_CloseAudioDevice(device);
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOut::Open() {
  int started;
  {
    QuietStderr quiet;
    started = SDL_InitSubSystem(SDL_INIT_AUDIO);
  }
  if (started != 0) {
    std::fprintf(stderr, "pellmora: no audio (%s); playing silently\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms: a dash is heard with its tap
  want.callback = &AudioOut::Callback;
  want.userdata = this;
  {
    QuietStderr quiet;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  if (!device) {
    std::fprintf(stderr, "pellmora: no audio device (%s); playing silently\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL converts to the device's own format: the sounds are made at the rate asked for.
  synthesis = std::thread(&AudioOut::Synthesise, this, want.freq);
  // SDL opens a device paused, so the callback starts only here, or stays held if SetPaused(true)
  // came earlier.
  SDL_PauseAudioDevice(device, paused ? 1 : 0);
  return true;
}

// The slow work is done on local objects without the lock, so the callback can go on writing
// silence; only the handover is locked.
void AudioOut::Synthesise(int sampleRate) {
  auto madeBank = std::make_unique<SoundBank>(SynthesiseSounds(sampleRate));
  auto madeMixer = std::make_unique<Mixer>(*madeBank);
  SDL_LockAudioDevice(device);
  // Moving the pointer leaves the bank at the same address, so what the mixer was built on stays
  // valid.
  bank = std::move(madeBank);
  mixer = std::move(madeMixer);
  mixer->SetMuted(muted);
  mixer->SetVolumes(static_cast<float>(musicVolume) / 100.0f, static_cast<float>(effectsVolume) / 100.0f);
  mixer->SetMenuMusic(menuMusic);
  if (musicWanted) mixer->StartMusic(musicLoop);
  // Pairs with the acquire in SoundsReady, which reads the flag without the device's lock.
  ready.store(true, std::memory_order_release);
  SDL_UnlockAudioDevice(device);
}

void AudioOut::Callback(void* self, Uint8* stream, int length) {
  auto* out = static_cast<AudioOut*>(self);
  if (!out->mixer) {
    std::memset(stream, 0, static_cast<std::size_t>(length));  // the sounds are still being made
    return;
  }
  // The length is in bytes: 2048 bytes are 512 mono float samples.
  out->mixer->Mix(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
}

void AudioOut::PlaySound(SoundId id, const SoundOptions& options) {
  if (!device) return;
  SDL_LockAudioDevice(device);
  if (mixer) mixer->Play(id, options.special, options.autoScaleVolume, options.maxVolumeScale);
  SDL_UnlockAudioDevice(device);
}

void AudioOut::PlayMusic(MusicRepeat repeat) {
  if (!device) return;
  SDL_LockAudioDevice(device);
  musicWanted = true;
  musicLoop = repeat == MusicRepeat::Loop;
  if (mixer) mixer->StartMusic(musicLoop);
  SDL_UnlockAudioDevice(device);
}

void AudioOut::StopMusic() {
  if (!device) return;
  SDL_LockAudioDevice(device);
  // Also cancels music asked for before the mixer exists, which Synthesise would otherwise start.
  musicWanted = false;
  if (mixer) mixer->StopMusic();
  SDL_UnlockAudioDevice(device);
}

void AudioOut::SetMenuMusic(bool on) {
  // Without a device there is no other thread to guard against, so the value is just stored.
  if (!device) {
    menuMusic = on;
    return;
  }
  SDL_LockAudioDevice(device);
  menuMusic = on;
  if (mixer) mixer->SetMenuMusic(on);
  SDL_UnlockAudioDevice(device);
}

void AudioOut::SetVolumes(int musicPercent, int effectsPercent) {
  if (!device) {
    musicVolume = musicPercent;
    effectsVolume = effectsPercent;
    return;
  }
  SDL_LockAudioDevice(device);
  musicVolume = musicPercent;
  effectsVolume = effectsPercent;
  if (mixer) mixer->SetVolumes(static_cast<float>(musicPercent) / 100.0f, static_cast<float>(effectsPercent) / 100.0f);
  SDL_UnlockAudioDevice(device);
}

bool AudioOut::MusicPlaying() const {
  if (!device) return false;
  SDL_LockAudioDevice(device);
  const bool playing = mixer && mixer->MusicPlaying();
  SDL_UnlockAudioDevice(device);
  return playing;
}

void AudioOut::SetMuted(bool m) {
  if (!device) {
    muted = m;
    return;
  }
  SDL_LockAudioDevice(device);
  muted = m;
  if (mixer) mixer->SetMuted(m);
  SDL_UnlockAudioDevice(device);
}

// Stopping the callback is what freezes the mixer's position. The field needs no lock, as neither
// Callback nor Synthesise reads it.
void AudioOut::SetPaused(bool p) {
  paused = p;
  if (device) SDL_PauseAudioDevice(device, p ? 1 : 0);
}

}  // namespace Pellmora

#pragma once
// The sound player's backend in the browser: the same synthesised bank and mixer as the desktop, pulled
// by a Web Audio node on the page's one thread. Browsers start sound only from a user's gesture, so
// the context is made on the first tap (Start); until then sounds are dropped.
#include <memory>

#include "app/front/mixer.h"
#include "platform/services/sound_player.h"

namespace Pellmora {

class WebAudioOut : public SoundBackend {
 public:
  static constexpr int kRate = 44100;

  WebAudioOut();
  ~WebAudioOut() override;
  WebAudioOut(const WebAudioOut&) = delete;
  WebAudioOut& operator=(const WebAudioOut&) = delete;

  // Call from inside a tap's or key's handler: makes or resumes the page's audio context.
  void Start();
  void PlaySound(SoundId id, const SoundOptions& options) override;
  void PlayMusic(MusicRepeat repeat) override;
  void StopMusic() override;
  void SetMuted(bool m) { mixer->SetMuted(m); }
  void SetMenuMusic(bool on) { mixer->SetMenuMusic(on); }
  void SetVolumes(int musicPercent, int effectsPercent) {
    mixer->SetVolumes(static_cast<float>(musicPercent) / 100.0f, static_cast<float>(effectsPercent) / 100.0f);
  }
  void SetPaused(bool p);

  // The audio node's pull: `frames` mono samples into `out`.
  void Fill(float* out, int frames);

 private:
  std::unique_ptr<SoundBank> bank;
  std::unique_ptr<Mixer> mixer;
  bool started = false, paused = false;
};

}  // namespace Pellmora

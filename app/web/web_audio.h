#pragma once
// The sound player's backend in the browser: the same synthesised bank and mixer as the desktop, mixed
// on the page's one thread and played by an AudioWorklet (a ScriptProcessorNode where the browser has
// none). Browsers start sound only from a user's gesture, so the context is made on the first tap
// (Start); until then sounds are dropped. The sounds are synthesised once the first frame is out
// (Prepare), since on the page's one thread that would hold the first picture back by a good part of its time.
#include <memory>

#include "app/front/sound/front_end_audio.h"
#include "app/front/sound/mixer.h"

namespace Pellmora {

class WebAudioOut : public FrontEndAudio {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kAheadFrames = kRate * 3 / 40;  // 75 ms: four animation frames and a bit

  WebAudioOut();
  ~WebAudioOut() override;
  WebAudioOut(const WebAudioOut&) = delete;
  WebAudioOut& operator=(const WebAudioOut&) = delete;

  // Synthesises the sounds, once; the settings given before are kept for it. Start prepares too.
  void Prepare();
  // Call from inside a tap's or key's handler: makes or resumes the page's audio context.
  void Start();
  void PlaySound(SoundId id, const SoundOptions& options) override;
  void PlayMusic(MusicRepeat repeat) override;
  void StopMusic() override;
  void SetMuted(bool m) override;
  void SetMenuMusic(bool on) override;
  void SetVolumes(int musicPercent, int effectsPercent) override;
  void SetPaused(bool p) override;

  // Once an animation frame: mixes the worklet's next blocks (the script node pulls its own).
  void Feed();
  // The audio node's pull: `frames` mono samples into `out`.
  void Fill(float* out, int frames);

 private:
  std::unique_ptr<SoundBank> bank;
  std::unique_ptr<Mixer> mixer;  // none until Prepare
  bool started = false, paused = false;
  // What the front end set before the sounds were made, given to the mixer when it is.
  bool muted = false, menuMusic = false;
  int musicPercent = 100, effectsPercent = 100;
};

}  // namespace Pellmora

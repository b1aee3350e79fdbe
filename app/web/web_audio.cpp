#include "app/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>

namespace Pellmora {

namespace {

// A script node of 1024 frames (about 23 ms) calling back into the game for each block.
EM_JS(void, StartAudioNode, (WebAudioOut * out, int rate), {
  if (!Module.pellmoraAudio) {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    const context = new Context({sampleRate : rate});
    const node = context.createScriptProcessor(1024, 0, 1);
    const frames = 1024;
    const buffer = Module._malloc(frames * 4);
    node.onaudioprocess = function(e) {
      Module._pellmora_fill_audio(out, buffer, frames);
      e.outputBuffer.getChannelData(0).set(HEAPF32.subarray(buffer >> 2, (buffer >> 2) + frames));
    };
    node.connect(context.destination);
    Module.pellmoraAudio = context;
  }
  if (Module.pellmoraAudio.state !== 'running') Module.pellmoraAudio.resume();
});

EM_JS(void, PauseAudioNode, (bool paused), {
  const context = Module.pellmoraAudio;
  if (!context) return;
  if (paused) context.suspend(); else context.resume();
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void pellmora_fill_audio(WebAudioOut* out, float* samples, int frames) {
  out->Fill(samples, frames);
}

WebAudioOut::WebAudioOut()
    : bank(std::make_unique<SoundBank>(SynthesiseSounds(kRate))), mixer(std::make_unique<Mixer>(*bank)) {}

WebAudioOut::~WebAudioOut() = default;

void WebAudioOut::Start() {
  StartAudioNode(this, kRate);
  started = true;
  if (paused) PauseAudioNode(true);
}

void WebAudioOut::Fill(float* out, int frames) {
  if (paused) {
    std::fill(out, out + frames, 0.0f);
    return;
  }
  mixer->Mix(out, frames);
}

void WebAudioOut::PlaySound(SoundId id, const SoundOptions& options) {
  if (started) mixer->Play(id, options.special, options.autoScaleVolume, options.maxVolumeScale);
}

void WebAudioOut::PlayMusic(MusicRepeat repeat) {
  if (started) mixer->StartMusic(repeat == MusicRepeat::Loop);
}

void WebAudioOut::StopMusic() { mixer->StopMusic(); }

void WebAudioOut::SetPaused(bool p) {
  paused = p;
  if (started) PauseAudioNode(p);
}

}  // namespace Pellmora

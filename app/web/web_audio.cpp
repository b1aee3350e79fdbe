#include "app/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>

namespace Pellmora {

namespace {

// The page's sound: an AudioWorklet that plays the blocks the page's thread mixes ahead of it (the
// mixer stays on the page's thread with the game, as the worklet has no way into its memory without
// shared memory, which a plain page is not given). Where the browser has no AudioWorklet, or its module
// fails to load, a ScriptProcessorNode of 1024 frames (about 23 ms) calls back into the game instead.
EM_JS(void, StartAudioNode, (WebAudioOut * out, int rate), {
  if (!Module.pellmoraAudio) {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    const context = new Context({sampleRate : rate});
    const audio = {context : context, kind : 'starting', sent : 0, played : 0, starved : 0, buffer : 0, frames : 0};
    Module.pellmoraAudio = audio;
    const useScriptNode = function() {
      const frames = 1024;
      const buffer = Module._malloc(frames * 4);
      const node = context.createScriptProcessor(frames, 0, 1);
      node.onaudioprocess = function(e) {
        Module._pellmora_fill_audio(out, buffer, frames);
        e.outputBuffer.getChannelData(0).set(HEAPF32.subarray(buffer >> 2, (buffer >> 2) + frames));
        audio.played += frames;
      };
      node.connect(context.destination);
      audio.kind = 'script';
    };
    // The worklet's side: a queue of blocks played 128 frames at a time, silence when it runs dry.
    const processor = [
      "class PellmoraOut extends AudioWorkletProcessor {",
      "  constructor() { super(); this.queue = []; this.at = 0; this.played = 0; this.starved = 0;",
      "    this.port.onmessage = (e) => this.queue.push(e.data); }",
      "  process(inputs, outputs) {",
      "    const out = outputs[0][0];",
      "    let i = 0;",
      "    while (i < out.length && this.queue.length) {",
      "      const block = this.queue[0], n = Math.min(out.length - i, block.length - this.at);",
      "      out.set(block.subarray(this.at, this.at + n), i);",
      "      i += n; this.at += n;",
      "      if (this.at === block.length) { this.queue.shift(); this.at = 0; }",
      "    }",
      "    out.fill(0, i);",
      "    this.played += i;",
      "    if (this.played > 0) this.starved += out.length - i;",
      "    if ((currentFrame & 16383) < out.length) this.port.postMessage([this.played, this.starved]);",
      "    return true;",
      "  }",
      "}",
      "registerProcessor('pellmora-out', PellmoraOut);"
    ].join('\n');
    if (!context.audioWorklet || typeof AudioWorkletNode === 'undefined') {
      useScriptNode();
    } else {
      const url = URL.createObjectURL(new Blob([processor], {type : 'text/javascript'}));
      context.audioWorklet.addModule(url).then(function() {
        const node = new AudioWorkletNode(context, 'pellmora-out', {numberOfInputs : 0, numberOfOutputs : 1,
                                                                    outputChannelCount : [1]});
        // What it played, and the silence it played for want of blocks (for the page's test).
        node.port.onmessage = function(e) { audio.played = e.data[0]; audio.starved = e.data[1]; };
        node.connect(context.destination);
        audio.node = node;
        audio.kind = 'worklet';
      }).catch(function() { useScriptNode(); }).finally(function() { URL.revokeObjectURL(url); });
    }
  }
  if (Module.pellmoraAudio.context.state !== 'running') Module.pellmoraAudio.context.resume();
});

// Mixes what the worklet will play next, keeping about `aheadFrames` queued past the context's clock:
// enough for a frame of the page's thread that comes late, little enough that a tap is heard at once.
EM_JS(void, FeedAudioNode, (WebAudioOut * out, int rate, int aheadFrames), {
  const audio = Module.pellmoraAudio;
  if (!audio || audio.kind !== 'worklet' || audio.context.state !== 'running') return;
  const clock = Math.floor(audio.context.currentTime * rate);
  if (audio.sent < clock) audio.sent = clock;  // it ran dry: start again from now
  const frames = clock + aheadFrames - audio.sent;
  if (frames < 128) return;
  if (audio.frames < frames) {
    if (audio.buffer) Module._free(audio.buffer);
    audio.buffer = Module._malloc(frames * 4);
    audio.frames = frames;
  }
  Module._pellmora_fill_audio(out, audio.buffer, frames);
  const block = HEAPF32.slice(audio.buffer >> 2, (audio.buffer >> 2) + frames);
  audio.node.port.postMessage(block, [block.buffer]);
  audio.sent += frames;
});

EM_JS(void, PauseAudioNode, (bool paused), {
  if (!Module.pellmoraAudio) return;
  const context = Module.pellmoraAudio.context;
  if (paused) context.suspend(); else context.resume();
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void pellmora_fill_audio(WebAudioOut* out, float* samples, int frames) {
  out->Fill(samples, frames);
}

WebAudioOut::WebAudioOut() = default;

WebAudioOut::~WebAudioOut() = default;

void WebAudioOut::Prepare() {
  if (mixer) return;
  bank = std::make_unique<SoundBank>(SynthesiseSounds(kRate));
  mixer = std::make_unique<Mixer>(*bank);
  mixer->SetMuted(muted);
  mixer->SetVolumes(static_cast<float>(musicPercent) / 100.0f, static_cast<float>(effectsPercent) / 100.0f);
  mixer->SetMenuMusic(menuMusic);
}

void WebAudioOut::SetMuted(bool m) {
  muted = m;
  if (mixer) mixer->SetMuted(m);
}

void WebAudioOut::SetMenuMusic(bool on) {
  menuMusic = on;
  if (mixer) mixer->SetMenuMusic(on);
}

void WebAudioOut::SetVolumes(int music, int effects) {
  musicPercent = music;
  effectsPercent = effects;
  if (mixer) mixer->SetVolumes(static_cast<float>(music) / 100.0f, static_cast<float>(effects) / 100.0f);
}

void WebAudioOut::Start() {
  Prepare();
  StartAudioNode(this, kRate);
  started = true;
  if (paused) PauseAudioNode(true);
}

void WebAudioOut::Feed() {
  if (started) FeedAudioNode(this, kRate, kAheadFrames);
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

void WebAudioOut::StopMusic() {
  if (mixer) mixer->StopMusic();
}

void WebAudioOut::SetPaused(bool p) {
  paused = p;
  if (started) PauseAudioNode(p);
}

}  // namespace Pellmora

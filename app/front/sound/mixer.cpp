/*
 * Sums the sounding voices and at most one music track into a block of mono samples. Play points a
 * voice at samples in the bank, and Mix advances it and frees it at the end; a null samples
 * pointer is what marks a free voice. The bank's vectors must therefore stay in place while they
 * sound. The run's music and the menu's tune share one track, position and on flag, so starting or
 * stopping either checks which one holds them.
 */
#include "app/front/sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace Pellmora {

Mixer::Mixer(const SoundBank& bank) : bank(bank) {}

float Mixer::Level(SoundId id) {
  switch (id) {
    case SoundId::Dash:
      return 0.45f;
    case SoundId::Coin:
      return 0.4f;
    case SoundId::Collide:
      return 0.7f;
    case SoundId::Hit:
      return 0.6f;
    case SoundId::PowerUp:
      return 0.5f;
    case SoundId::GameOver:
      return 0.65f;
    case SoundId::Unlock:
      return 0.6f;
    case SoundId::Count:
      break;
  }
  return 0.5f;
}

bool Mixer::Play(SoundId id, bool special, bool autoScale, float maxScale) {
  const std::vector<float>& samples = bank.Sound(id);
  if (samples.empty()) return false;
  Voice* slot = nullptr;
  for (Voice& v : voices)
    if (!v.samples) {
      slot = &v;
      break;
    }
  if (!slot) {
    // Every voice busy: the oldest ordinary voice gives way; special voices never do.
    for (Voice& v : voices)
      if (!v.special && (!slot || v.startedAt < slot->startedAt)) slot = &v;
    // Reached when all voices are special: the new sound is dropped, even if it is special itself.
    if (!slot) return false;
  }
  *slot = Voice{&samples, 0, id, special, autoScale, std::clamp(std::isfinite(maxScale) ? maxScale : 1.0f, 0.0f, 1.0f),
                ++plays, 0};
  return true;
}

void Mixer::StartMusic(bool loop) {
  // Asking again for run music that already plays keeps its position and changes only the loop
  // flag.
  if (!musicOn || track != &bank.music) musicPosition = 0;
  track = &bank.music;
  musicOn = true;
  musicLoop = loop;
}

void Mixer::StopMusic() {
  if (track != &bank.music) return;  // the menu's tune is the screens' to stop
  musicOn = false;
  musicPosition = 0;
}

void Mixer::SetMenuMusic(bool on) {
  if (on) {
    // This also covers a repeated call while the menu's tune plays, which would otherwise start
    // over.
    if (musicOn) return;  // a run's music goes on to its end; the menu's tune comes after
    track = &bank.menuMusic;
    musicPosition = 0;
    musicOn = true;
    musicLoop = true;
  } else if (track == &bank.menuMusic) {
    musicOn = false;
    musicPosition = 0;
  }
}

void Mixer::SetVolumes(float music, float effects) {
  // NaN passes through std::clamp unchanged, so a non-finite volume is first replaced by full
  // volume.
  musicVolume = std::clamp(std::isfinite(music) ? music : 1.0f, 0.0f, 1.0f);
  effectsVolume = std::clamp(std::isfinite(effects) ? effects : 1.0f, 0.0f, 1.0f);
}

int Mixer::SoundingVoices() const {
  int n = 0;
  for (const Voice& v : voices) n += v.samples != nullptr;
  return n;
}

void Mixer::Mix(float* out, int frames) {
  std::fill(out, out + frames, 0.0f);
  const int sounding = SoundingVoices();
  bool anySpecial = false;
  for (const Voice& v : voices) anySpecial |= v.samples && v.special;
  // Counted before the loop frees ended voices, so one factor holds for the whole block: four
  // voices give 1/sqrt(4) = 0.5.
  const float autoFactor = sounding > 1 ? 1.0f / std::sqrt(static_cast<float>(sounding)) : 1.0f;
  const auto n = static_cast<std::size_t>(frames);
  for (Voice& v : voices) {
    if (!v.samples) continue;
    float scale = v.maxScale * (v.autoScale ? autoFactor : 1.0f);
    float gain = Level(v.id) * scale * (anySpecial && !v.special ? kDuck : 1.0f) * effectsVolume;
    v.lastGain = gain;
    std::size_t left = v.samples->size() - v.position, take = std::min(left, n);
    const float* src = v.samples->data() + v.position;
    for (std::size_t i = 0; i < take; ++i) out[i] += src[i] * gain;
    v.position += take;
    if (v.position >= v.samples->size()) v.samples = nullptr;
  }
  if (musicOn && track && !track->empty()) {
    const std::vector<float>& music = *track;
    float gain = kMusicLevel * (anySpecial ? kDuck : 1.0f) * musicVolume;
    // musicOn is tested for each sample because a track that does not loop can end inside the
    // block.
    for (std::size_t i = 0; i < n && musicOn; ++i) {
      out[i] += music[musicPosition] * gain;
      if (++musicPosition >= music.size()) {
        musicPosition = 0;
        if (!musicLoop) musicOn = false;
      }
    }
  }
  // Muting comes after the mixing, so voices and music keep advancing and unmuting does not replay
  // what was missed.
  if (muted) {
    std::fill(out, out + frames, 0.0f);
    return;
  }
  // A soft limit above 0.8, so overlapping sounds bend instead of clipping hard.
  for (std::size_t i = 0; i < n; ++i) {
    float x = out[i], a = std::fabs(x);
    // The curve meets the straight part at 0.8 and cannot pass 1: an input of 1.0 comes out near
    // 0.95.
    if (a > 0.8f) out[i] = std::copysign(0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f), x);
  }
}

}  // namespace Pellmora

#include "app/front/sound/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Pellmora {

namespace {

constexpr float kTau = 6.28318530718f;

enum class Wave { Sine, Triangle, Square };

// sin(2 pi p) for p in [0, 1): an odd polynomial after folding into a quarter turn, within 1e-6 of
// std::sin and several times quicker.
inline float SinTurns(float p) {
  const float x = kTau * (0.5f - p);  // sin(2 pi p) = sin(pi - 2 pi p), x in (-pi, pi]
  // sin(x) = sin(pi - x): fold onto [-pi/2, pi/2], without a branch.
  const float a = std::min(std::fabs(x), kTau / 2 - std::fabs(x));
  const float y = std::copysign(a, x), y2 = y * y;
  return y * (1 + y2 * (-1.0f / 6 + y2 * (1.0f / 120 + y2 * (-1.0f / 5040 + y2 * (1.0f / 362880 - y2 / 39916800)))));
}

float Osc(Wave w, float p) {  // p: the phase in turns, in [0, 1)
  switch (w) {
    case Wave::Sine:
      return SinTurns(p);
    case Wave::Triangle:
      return 4.0f * std::fabs(p - 0.5f) - 1.0f;
    case Wave::Square:
      // Softened, so it buzzes less.
      return std::tanh(4.0f * SinTurns(p)) * 0.7f;
  }
  return 0;
}

class Writer {
 public:
  Writer(std::vector<float>& out, int rate) : out(out), rate(static_cast<float>(rate)) {}

  // A note from `start` for `length` seconds, its pitch gliding from f0 to f1, with a short attack and
  // an exponential fall; `decay` is the time constant of the fall in seconds.
  void Note(float start, float length, float f0, float f1, Wave w, float amp, float decay) {
    std::size_t s0 = static_cast<std::size_t>(start * rate);
    std::size_t n = static_cast<std::size_t>(length * rate);
    Grow(s0 + n);
    // The pitch, the phase and the fall as running sums and products, the phase kept within a turn:
    // no exponential, floor or division a sample (the music alone sounds some three million).
    const float perSample = 1.0f / rate;
    const float glide = (f1 - f0) / length * perSample;  // the phase step's change a second
    const double fall = std::exp(-1.0 / (static_cast<double>(decay) * rate));
    float phase = 0;
    double env = 1;
    for (std::size_t i = 0; i < n; ++i, env *= fall) {
      const float t = static_cast<float>(i) * perSample;
      phase += f0 * perSample + glide * t;
      if (phase >= 1) phase -= 1;
      const float attack = std::min(1.0f, t * 250.0f);         // 4 ms
      const float tail = std::min(1.0f, (length - t) * 100.0f);  // 10 ms: no click at the end
      out[s0 + i] += amp * attack * static_cast<float>(env) * tail * Osc(w, phase);
    }
  }

  // Filtered noise: `bright` in (0, 1], the lower the duller.
  void Noise(float start, float length, float amp, float decay, float bright) {
    std::size_t s0 = static_cast<std::size_t>(start * rate);
    std::size_t n = static_cast<std::size_t>(length * rate);
    Grow(s0 + n);
    float lp = 0;
    const double fall = std::exp(-1.0 / (static_cast<double>(decay) * rate));
    double env = 1;
    for (std::size_t i = 0; i < n; ++i, env *= fall) {
      float t = static_cast<float>(i) / rate;
      seed = seed * 1664525u + 1013904223u;
      float white = static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * 2.0f - 1.0f;
      lp += bright * (white - lp);
      float tail = std::min(1.0f, (length - t) / 0.01f);
      out[s0 + i] += amp * lp * static_cast<float>(env) * tail;
    }
  }

 private:
  void Grow(std::size_t n) {
    if (out.size() < n) out.resize(n, 0.0f);
  }
  std::vector<float>& out;
  float rate;
  uint32_t seed = 0x1234567u;
};

void Normalise(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (float& v : s) v *= peak / m;
}

float Midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

std::vector<float> Dash(int rate) {
  std::vector<float> s;
  Writer w(s, rate);
  w.Note(0, 0.14f, 420, 980, Wave::Square, 0.5f, 0.06f);
  w.Noise(0, 0.14f, 0.35f, 0.05f, 0.35f);
  Normalise(s, 0.9f);
  return s;
}

std::vector<float> Coin(int rate) {
  std::vector<float> s;
  Writer w(s, rate);
  w.Note(0, 0.07f, Midi(83), Midi(83), Wave::Triangle, 0.8f, 0.05f);
  w.Note(0.06f, 0.16f, Midi(88), Midi(88), Wave::Triangle, 0.8f, 0.07f);
  Normalise(s, 0.9f);
  return s;
}

std::vector<float> Collide(int rate) {
  std::vector<float> s;
  Writer w(s, rate);
  w.Note(0, 0.3f, 160, 45, Wave::Sine, 1.0f, 0.12f);
  w.Noise(0, 0.09f, 0.6f, 0.03f, 0.5f);
  Normalise(s, 1.0f);
  return s;
}

std::vector<float> Hit(int rate) {
  std::vector<float> s;
  Writer w(s, rate);
  // Inharmonic partials ring like struck metal.
  w.Note(0, 0.16f, 523, 500, Wave::Sine, 0.6f, 0.05f);
  w.Note(0, 0.12f, 1177, 1150, Wave::Sine, 0.35f, 0.03f);
  w.Note(0, 0.1f, 1659, 1640, Wave::Sine, 0.25f, 0.02f);
  w.Noise(0, 0.03f, 0.5f, 0.01f, 0.9f);
  Normalise(s, 0.95f);
  return s;
}

std::vector<float> PowerUp(int rate) {
  std::vector<float> s;
  Writer w(s, rate);
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i)
    w.Note(0.075f * static_cast<float>(i), 0.16f, Midi(notes[i]), Midi(notes[i]), Wave::Square, 0.5f, 0.08f);
  Normalise(s, 0.85f);
  return s;
}

std::vector<float> GameOver(int rate) {
  std::vector<float> s;
  Writer w(s, rate);
  const int notes[] = {67, 64, 60, 55};
  for (int i = 0; i < 4; ++i) {
    float len = i == 3 ? 0.55f : 0.24f;
    w.Note(0.22f * static_cast<float>(i), len, Midi(notes[i]), Midi(notes[i]) * (i == 3 ? 0.97f : 1.0f),
           Wave::Triangle, 0.7f, i == 3 ? 0.25f : 0.12f);
  }
  Normalise(s, 0.9f);
  return s;
}

// A character bought: a rising arpeggio to a held chord, with a sparkle of high notes over it, about a
// second long, so it is heard as a reward and not as a pickup.
std::vector<float> Unlock(int rate) {
  std::vector<float> s;
  Writer w(s, rate);
  const int run[] = {67, 72, 76, 79};
  for (int i = 0; i < 4; ++i)
    w.Note(0.09f * static_cast<float>(i), 0.2f, Midi(run[i]), Midi(run[i]), Wave::Square, 0.45f, 0.1f);
  for (int n : {72, 76, 79, 84})
    w.Note(0.36f, 0.7f, Midi(n), Midi(n), Wave::Triangle, 0.35f, 0.35f);
  const int sparkle[] = {96, 100, 103, 108};
  for (int i = 0; i < 4; ++i)
    w.Note(0.4f + 0.07f * static_cast<float>(i), 0.12f, Midi(sparkle[i]), Midi(sparkle[i]), Wave::Sine, 0.2f, 0.05f);
  Normalise(s, 0.9f);
  return s;
}

// Thirty-two seconds at 120 beats a minute before it repeats: four sections of four bars, each with
// its own chords and tune (A, B, A with the tune an octave up and a counter line, C), a bass in
// eighths and a soft tick on the off-beats. Every note ends inside the loop, so it joins without a seam.
std::vector<float> Music(int rate) {
  std::vector<float> s;
  Writer w(s, rate);
  const float beat = 0.5f, bar = 4 * beat;
  const int roots[4][4] = {{48, 45, 41, 43}, {45, 41, 48, 43}, {48, 45, 41, 43}, {41, 43, 40, 45}};
  const int tunes[4][16] = {{72, 74, 76, 79, 76, 74, 72, 69, 72, 69, 67, 69, 72, 74, 76, 74},
                            {69, 72, 76, 72, 77, 76, 72, 69, 67, 72, 76, 79, 74, 72, 71, 74},
                            {84, 86, 88, 91, 88, 86, 84, 81, 84, 81, 79, 81, 84, 86, 88, 86},
                            {77, 76, 74, 72, 74, 76, 79, 76, 76, 74, 72, 71, 69, 71, 72, 74}};
  for (int section = 0; section < 4; ++section) {
    const float at = static_cast<float>(section) * 4 * bar;
    for (int b = 0; b < 4; ++b)
      for (int e = 0; e < 8; ++e) {
        int note = roots[section][b] + (e % 4 == 2 ? 7 : 0) - 12;
        w.Note(at + static_cast<float>(b) * bar + static_cast<float>(e) * beat * 0.5f, beat * 0.45f, Midi(note),
               Midi(note), Wave::Triangle, 0.55f, 0.12f);
      }
    for (int i = 0; i < 16; ++i) {
      const int n = tunes[section][i];
      w.Note(at + static_cast<float>(i) * beat, beat * 0.9f, Midi(n), Midi(n), Wave::Sine, section == 2 ? 0.24f : 0.3f,
             0.25f);
    }
    if (section == 2)  // the counter line under the high tune: the chord's third, held
      for (int b = 0; b < 4; ++b)
        w.Note(at + static_cast<float>(b) * bar, bar * 0.95f, Midi(roots[2][b] + 16), Midi(roots[2][b] + 16),
               Wave::Triangle, 0.12f, 0.9f);
    for (int i = 0; i < 16; ++i) w.Noise(at + static_cast<float>(i) * beat + beat * 0.5f, 0.05f, 0.12f, 0.015f, 0.9f);
  }
  s.resize(static_cast<std::size_t>(16 * bar * static_cast<float>(rate)), 0.0f);
  Normalise(s, 0.8f);
  return s;
}

// The title and game-over screens' own tune: sixteen calm seconds at 90 beats a minute, broken chords
// over A minor, F, C and G, with no beat to hurry anyone.
std::vector<float> MenuMusic(int rate) {
  std::vector<float> s;
  Writer w(s, rate);
  const float beat = 60.0f / 90.0f, bar = 4 * beat;
  const int chords[6][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}, {57, 60, 64}, {53, 57, 62}};
  const int bars = 6;
  for (int b = 0; b < bars; ++b) {
    const float at = static_cast<float>(b) * bar;
    w.Note(at, bar * 0.95f, Midi(chords[b][0] - 12), Midi(chords[b][0] - 12), Wave::Triangle, 0.35f, 1.2f);
    const int pattern[8] = {0, 1, 2, 1, 2, 1, 0, 1};
    for (int e = 0; e < 8; ++e) {
      const int n = chords[b][pattern[e]] + 12;
      w.Note(at + static_cast<float>(e) * beat * 0.5f, beat * 0.9f, Midi(n), Midi(n), Wave::Sine, 0.22f, 0.35f);
    }
  }
  s.resize(static_cast<std::size_t>(static_cast<float>(bars) * bar * static_cast<float>(rate)), 0.0f);
  Normalise(s, 0.7f);
  return s;
}

}  // namespace

SoundBank SynthesiseSounds(int sampleRate) {
  SoundBank bank;
  bank.sampleRate = sampleRate;
  auto at = [&bank](SoundId id) -> std::vector<float>& { return bank.sounds[static_cast<std::size_t>(id)]; };
  at(SoundId::Dash) = Dash(sampleRate);
  at(SoundId::Coin) = Coin(sampleRate);
  at(SoundId::Collide) = Collide(sampleRate);
  at(SoundId::Hit) = Hit(sampleRate);
  at(SoundId::PowerUp) = PowerUp(sampleRate);
  at(SoundId::GameOver) = GameOver(sampleRate);
  at(SoundId::Unlock) = Unlock(sampleRate);
  bank.music = Music(sampleRate);
  bank.menuMusic = MenuMusic(sampleRate);
  return bank;
}

}  // namespace Pellmora

#include "app/front/sound/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace Pellmora {
namespace {

class MixerTest : public ::testing::Test {
 protected:
  static const SoundBank& Bank() {
    static const SoundBank bank = SynthesiseSounds(8000);  // a low rate keeps the tests quick
    return bank;
  }
  void MixBlock(int frames = 64) {
    block.assign(static_cast<std::size_t>(frames), 0.0f);
    mixer.Mix(block.data(), frames);
  }
  const Mixer::Voice* VoiceOf(SoundId id) const {
    for (const Mixer::Voice& v : mixer.Voices())
      if (v.samples && v.id == id) return &v;
    return nullptr;
  }
  Mixer mixer{Bank()};
  std::vector<float> block;
};

TEST_F(MixerTest, EverySoundAndTheMusicAreMadeAndAudible) {
  for (int i = 0; i < static_cast<int>(SoundId::Count); ++i) {
    const auto& s = Bank().Sound(static_cast<SoundId>(i));
    ASSERT_FALSE(s.empty()) << SoundName(static_cast<SoundId>(i));
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.5f) << SoundName(static_cast<SoundId>(i));
    EXPECT_LE(peak, 1.0f) << SoundName(static_cast<SoundId>(i));
  }
  EXPECT_GE(static_cast<double>(Bank().music.size()) / 8000.0, 30.0) << "the run's music before it repeats";
  EXPECT_GE(static_cast<double>(Bank().menuMusic.size()) / 8000.0, 12.0);
  // No shorter loop hides inside: every 8 s stretch differs from the one before it.
  const std::size_t eight = 8 * 8000;
  for (std::size_t at = eight; at + eight <= Bank().music.size(); at += eight) {
    double diff = 0;
    for (std::size_t i = 0; i < eight; ++i) diff += std::fabs(Bank().music[at + i] - Bank().music[at - eight + i]);
    EXPECT_GT(diff / static_cast<double>(eight), 0.02) << "the stretch from " << at / 8000 << " s";
  }
}

// A note sounds at its pitch and glides as it should: a wave crosses zero twice a period, so over a
// stretch where one note sounds alone the crossings are twice the turns its pitch makes there.
TEST_F(MixerTest, NotesSoundAtTheirPitchAndGlide) {
  auto midi = [](int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); };
  struct Case {
    SoundId sound;
    double from, to;  // seconds into the sound, one note alone
    double f0, f1, noteStart, noteLength;  // that note's glide, as the sound makes it
  } cases[] = {
      {SoundId::Coin, 0.08, 0.18, midi(88), midi(88), 0.06, 0.16},   // the second, held note
      {SoundId::Collide, 0.10, 0.29, 160, 45, 0, 0.3},                // a thud falling, past its noise
      {SoundId::GameOver, 0.70, 1.10, midi(55), midi(55) * 0.97, 0.66, 0.55},  // the last, sagging note
  };
  for (const Case& c : cases) {
    const std::vector<float>& s = Bank().Sound(c.sound);
    int crossings = 0;
    for (auto i = static_cast<std::size_t>(c.from * 8000) + 1; i < static_cast<std::size_t>(c.to * 8000); ++i)
      crossings += (s[i - 1] < 0) != (s[i] < 0);
    // The turns: the integral of a pitch gliding linearly over the note.
    auto turns = [&](double t) {
      const double u = t - c.noteStart;
      return c.f0 * u + (c.f1 - c.f0) * u * u / (2 * c.noteLength);
    };
    EXPECT_NEAR(crossings, 2 * (turns(c.to) - turns(c.from)), 2.0) << SoundName(c.sound);
  }
}

// Root mean square of what the mixer writes over `seconds`, in dB below full scale.
double MixedDb(Mixer& mixer, double seconds) {
  std::vector<float> out(static_cast<std::size_t>(seconds * 8000));
  mixer.Mix(out.data(), static_cast<int>(out.size()));
  double sum = 0;
  for (float v : out) sum += static_cast<double>(v) * v;
  return 10 * std::log10(sum / static_cast<double>(out.size()) + 1e-12);
}

TEST_F(MixerTest, TheMusicSitsNotFarUnderTheEffects) {
  mixer.StartMusic(true);
  const double music = MixedDb(mixer, 30);
  Mixer effects{Bank()};
  effects.Play(SoundId::Coin, false, true, 1.0f);
  const double coin = MixedDb(effects, static_cast<double>(Bank().Sound(SoundId::Coin).size()) / 8000.0);
  EXPECT_GT(music, -22.0) << "music at " << music << " dBFS";
  EXPECT_LT(music, coin) << "music " << music << " dBFS against a coin's " << coin;
  EXPECT_GT(music, coin - 10.0) << "music " << music << " dBFS against a coin's " << coin;
}

TEST_F(MixerTest, TheScreensTuneGivesWayToTheRunsMusicAndTheVolumesAreApart) {
  mixer.SetMenuMusic(true);
  EXPECT_TRUE(mixer.MenuMusicPlaying());
  const double menu = MixedDb(mixer, 2);
  EXPECT_GT(menu, -40.0) << "the title screen is not silent";
  mixer.StartMusic(true);  // a run starts
  EXPECT_FALSE(mixer.MenuMusicPlaying());
  mixer.SetMenuMusic(true);  // the game-over screen comes up while the run's music still plays
  EXPECT_FALSE(mixer.MenuMusicPlaying()) << "the run's music is not cut";
  mixer.StopMusic();
  mixer.SetMenuMusic(true);
  EXPECT_TRUE(mixer.MenuMusicPlaying());
  mixer.SetMenuMusic(false);
  EXPECT_FALSE(mixer.MusicPlaying());

  // The music's volume leaves the effects alone, and the other way round.
  mixer.StartMusic(true);
  mixer.SetVolumes(0, 1);
  MixBlock(4000);
  for (float v : block) ASSERT_EQ(v, 0.0f) << "music at 0";
  mixer.Play(SoundId::Coin, false, false, 1.0f);
  MixBlock(200);
  float peak = 0;
  for (float v : block) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.05f) << "the coin still sounds";
  mixer.SetVolumes(1, 0);
  mixer.Play(SoundId::Coin, false, false, 1.0f);
  EXPECT_EQ(VoiceOf(SoundId::Coin) != nullptr, true);
  MixBlock(200);
  EXPECT_EQ(VoiceOf(SoundId::Coin)->lastGain, 0.0f) << "effects at 0";
}

TEST_F(MixerTest, AFullSetOfVoicesGivesUpItsOldestOrdinaryVoice) {
  ASSERT_TRUE(mixer.Play(SoundId::GameOver, false, false, 1.0f));
  for (int i = 1; i < Mixer::kVoices; ++i) ASSERT_TRUE(mixer.Play(SoundId::Collide, false, false, 1.0f));
  ASSERT_TRUE(mixer.Play(SoundId::Coin, false, false, 1.0f));
  EXPECT_EQ(mixer.SoundingVoices(), Mixer::kVoices);
  EXPECT_EQ(VoiceOf(SoundId::GameOver), nullptr) << "the oldest voice makes room";
  EXPECT_NE(VoiceOf(SoundId::Coin), nullptr);
}

TEST_F(MixerTest, ASpecialSoundIsNeverCutShort) {
  ASSERT_TRUE(mixer.Play(SoundId::Hit, true, true, 1.0f));
  for (int i = 0; i < 3 * Mixer::kVoices; ++i) mixer.Play(SoundId::Coin, false, false, 1.0f);
  EXPECT_NE(VoiceOf(SoundId::Hit), nullptr);
  // With every voice special, a new sound is dropped instead.
  Mixer full(Bank());
  for (int i = 0; i < Mixer::kVoices; ++i) ASSERT_TRUE(full.Play(SoundId::Hit, true, false, 1.0f));
  EXPECT_FALSE(full.Play(SoundId::Coin, false, false, 1.0f));
  EXPECT_FALSE(full.Play(SoundId::Hit, true, false, 1.0f));
}

TEST_F(MixerTest, ASpecialVoiceDucksTheOthersButIsNotDucked) {
  mixer.Play(SoundId::Dash, false, false, 1.0f);
  mixer.Play(SoundId::Hit, true, false, 1.0f);
  MixBlock();
  EXPECT_FLOAT_EQ(VoiceOf(SoundId::Dash)->lastGain, Mixer::Level(SoundId::Dash) * Mixer::kDuck);
  EXPECT_FLOAT_EQ(VoiceOf(SoundId::Hit)->lastGain, Mixer::Level(SoundId::Hit));
}

struct ScaleCase {
  const char* name;
  int overlapping;  // voices sounding, all with the same flags
  bool autoScale;
  float maxScale;
  float expectedScale;  // gain / the sound's level
};

class MixerScaleTable : public MixerTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(MixerScaleTable, VolumeScaleFollowsTheFlags) {
  const ScaleCase& c = GetParam();
  for (int i = 0; i < c.overlapping; ++i) mixer.Play(SoundId::Collide, false, c.autoScale, c.maxScale);
  MixBlock();
  for (const Mixer::Voice& v : mixer.Voices()) {
    if (!v.samples) continue;
    EXPECT_NEAR(v.lastGain / Mixer::Level(SoundId::Collide), c.expectedScale, 1e-5);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Flags, MixerScaleTable,
    ::testing::Values(ScaleCase{"alone_plays_at_its_cap", 1, true, 1.0f, 1.0f},
                      ScaleCase{"four_overlapping_halve", 4, true, 1.0f, 0.5f},
                      ScaleCase{"no_auto_scale_keeps_full", 4, false, 1.0f, 1.0f},
                      ScaleCase{"cap_limits_the_scale", 1, false, 0.3f, 0.3f},
                      ScaleCase{"cap_and_auto_scale_multiply", 4, true, 0.6f, 0.3f},
                      ScaleCase{"cap_above_one_is_one", 1, false, 7.0f, 1.0f},
                      ScaleCase{"negative_cap_is_silent", 1, false, -1.0f, 0.0f}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

TEST_F(MixerTest, MutedWritesSilenceWhileVoicesGoOn) {
  mixer.Play(SoundId::GameOver, false, true, 1.0f);
  mixer.StartMusic(true);
  mixer.SetMuted(true);
  MixBlock(256);
  for (float v : block) ASSERT_EQ(v, 0.0f);
  EXPECT_EQ(VoiceOf(SoundId::GameOver)->position, 256u);
  mixer.SetMuted(false);
  MixBlock(256);
  float energy = 0;
  for (float v : block) energy += v * v;
  EXPECT_GT(energy, 0.0f);
}

TEST_F(MixerTest, MusicLoopsUntilStoppedAndOnceWithoutLooping) {
  const int loop = static_cast<int>(Bank().music.size());
  mixer.StartMusic(true);
  MixBlock(loop + 100);
  EXPECT_TRUE(mixer.MusicPlaying());
  mixer.StopMusic();
  MixBlock(64);
  for (float v : block) ASSERT_EQ(v, 0.0f);
  mixer.StartMusic(false);
  MixBlock(loop + 100);
  EXPECT_FALSE(mixer.MusicPlaying());
}

TEST_F(MixerTest, OverlappingSoundsStayWithinFullScale) {
  for (int i = 0; i < Mixer::kVoices; ++i) mixer.Play(SoundId::Collide, true, false, 1.0f);
  mixer.StartMusic(true);
  MixBlock(2000);
  for (float v : block) ASSERT_LE(std::fabs(v), 1.0f);
}

}  // namespace
}  // namespace Pellmora

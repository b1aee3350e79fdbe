/*
 * Checks the mixer by starting sounds or music, mixing one block and then reading back the samples
 * or what each voice recorded. Gains and positions are read after a mix, so the block has to come
 * between the play call and the check. All the tests share one bank of synthesised sounds, while
 * each gets a mixer of its own. The volume rules run as a table of cases through one parameterised
 * test.
 */
#include "app/window/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Pellmora {
namespace {

class MixerTest : public ::testing::Test {
 protected:
  static const SoundBank& Bank() {
    static const SoundBank bank = SynthesiseSounds(8000);  // a low rate keeps the tests quick
    return bank;
  }
  // The buffer is resized and zeroed on each call, so a test sees only the latest block. It holds
  // one float per frame.
  void MixBlock(int frames = 64) {
    block.assign(static_cast<std::size_t>(frames), 0.0f);
    mixer.Mix(block.data(), frames);
  }
  // Finds the first slot that is sounding this id; a slot with null samples is free, whatever id
  // it holds. The result is null once the sound is over, so tests that dereference it mix blocks
  // shorter than the sound.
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
  // 8 seconds at 8000 samples a second is 64000 samples, give or take 80.
  EXPECT_NEAR(static_cast<double>(Bank().music.size()) / 8000.0, 8.0, 0.01);
}

TEST_F(MixerTest, AFullSetOfVoicesGivesUpItsOldestOrdinaryVoice) {
  ASSERT_TRUE(mixer.Play(SoundId::GameOver, false, false, 1.0f));
  // Counting from 1 leaves room for the GameOver voice, so the slots are exactly full and Coin is
  // one too many.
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
  // Being special does not help a newcomer: it cannot push out another special voice either.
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
  // Used as the test's name suffix, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  int overlapping;  // voices sounding, all with the same flags
  bool autoScale;
  float maxScale;
  // The cap is held to 0..1, then multiplied by the overlap scale: a cap of 0.6 with four
  // auto-scaled voices gives 0.6 * 0.5 = 0.3.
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
  // One sample per frame, counted even while muted, so unmuting picks the sound up further on.
  EXPECT_EQ(VoiceOf(SoundId::GameOver)->position, 256u);
  mixer.SetMuted(false);
  MixBlock(256);
  float energy = 0;
  // Squared, so that positive and negative samples cannot cancel out.
  for (float v : block) energy += v * v;
  EXPECT_GT(energy, 0.0f);
}

TEST_F(MixerTest, MusicLoopsUntilStoppedAndOnceWithoutLooping) {
  const int loop = static_cast<int>(Bank().music.size());
  mixer.StartMusic(true);
  // Runs 100 frames past the end, so music that is still playing must have wrapped round.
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
  // Auto-scale is off and the cap is 1, so identical samples pile up in step, with the music on
  // top.
  for (int i = 0; i < Mixer::kVoices; ++i) mixer.Play(SoundId::Collide, true, false, 1.0f);
  mixer.StartMusic(true);
  MixBlock(2000);
  for (float v : block) ASSERT_LE(std::fabs(v), 1.0f);
}

}  // namespace
}  // namespace Pellmora

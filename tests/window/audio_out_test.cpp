// The window's audio with SDL's dummy device: the sounds are made on their own thread, so opening does not
// wait for them, and what the game asked for meanwhile is honoured once they are ready.
#include "app/window/audio_out.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace Pellmora {
namespace {

// Waits for the synthesis thread (generous: a busy machine), never for a fixed time.
bool WaitForSounds(const AudioOut& audio) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!audio.SoundsReady() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return audio.SoundsReady();
}

struct MusicCase {
  const char* name;
  bool askMusic;     // the game starts the music before the sounds are ready
  bool stopMusic;    // and stops it again before they are
  bool musicAfter;   // the music plays once they are
};

class AudioOutTest : public ::testing::TestWithParam<MusicCase> {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_P(AudioOutTest, WhatTheGameAskedForBeforeTheSoundsWereReadyHoldsOnceTheyAre) {
  const MusicCase& c = GetParam();
  AudioOut audio;
  ASSERT_TRUE(audio.Open());
  // Asked for at once: the sounds may or may not be ready yet, and either way nothing breaks.
  audio.PlaySound(SoundId::Dash, SoundOptions{});
  if (c.askMusic) audio.PlayMusic(MusicRepeat::Loop);
  if (c.stopMusic) audio.StopMusic();
  ASSERT_TRUE(WaitForSounds(audio)) << "the sounds were never made";
  EXPECT_EQ(audio.MusicPlaying(), c.musicAfter);
  audio.PlaySound(SoundId::Coin, SoundOptions{});
  audio.SetMuted(true);
  EXPECT_TRUE(audio.Muted());
}

INSTANTIATE_TEST_SUITE_P(Music, AudioOutTest,
                         ::testing::Values(MusicCase{"asked", true, false, true},
                                           MusicCase{"asked_then_stopped", true, true, false},
                                           MusicCase{"never_asked", false, false, false}),
                         [](const ::testing::TestParamInfo<MusicCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Pellmora

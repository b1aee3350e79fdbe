// The sound player: it counts every play, passes the flags on to its backend, and follows the music.
#include "platform/services/sound_player.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Pellmora {
namespace {

// Tests SoundPlayer through a backend that records instead of playing. The fixture attaches the
// backend to a fresh player, each test drives the player, and the checks compare its counts and
// music state with what the backend received. Announcements to subscribers and the names of the
// sounds are checked apart from the backend.
struct Play {
  SoundId id;
  bool special, autoScale;
  float maxScale;
  // Lets whole lists of plays be compared at once. Comparing maxScale exactly works because the
  // value is handed through, not calculated.
  friend bool operator==(const Play&, const Play&) = default;
};

class RecordingBackend : public SoundBackend {
 public:
  std::vector<Play> plays;
  std::vector<std::string> music;
  void PlaySound(SoundId id, const SoundOptions& o) override {
    plays.push_back({id, o.special, o.autoScaleVolume, o.maxVolumeScale});
  }
  void PlayMusic(MusicRepeat repeat) override { music.push_back(repeat == MusicRepeat::Loop ? "play looping" : "play once"); }
  void StopMusic() override { music.push_back("stop"); }
};

class SoundPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player.ResetCounts();
    player.SetBackend(&backend);
  }
  // The backend is declared after the player and so is destroyed first; detaching it here keeps
  // the player from holding a pointer to a dead object.
  void TearDown() override {
    player.SetBackend(nullptr);
    player.ResetCounts();
  }
  SoundPlayer player;
  RecordingBackend backend;
};

TEST_F(SoundPlayerTest, CountsEachSoundAndPassesItsFlagsOn) {
  player.PlaySound(SoundId::Dash, {.maxVolumeScale = 0.8f});
  player.PlaySound(SoundId::Coin, {.special = true, .autoScaleVolume = false});
  player.PlaySound(SoundId::Dash, {.maxVolumeScale = 0.8f});

  EXPECT_EQ(player.Plays(SoundId::Dash), 2);
  EXPECT_EQ(player.Plays(SoundId::Coin), 1);
  EXPECT_EQ(player.Plays(SoundId::GameOver), 0);
  EXPECT_EQ(player.TotalPlays(), 3);
  // The flags a call leaves out are checked too: Dash expects special false and autoScaleVolume
  // true, and Coin expects a maxVolumeScale of 1.0.
  EXPECT_EQ(backend.plays, (std::vector<Play>{{SoundId::Dash, false, true, 0.8f},
                                              {SoundId::Coin, true, false, 1.0f},
                                              {SoundId::Dash, false, true, 0.8f}}));
}

// Count is one past the last sound and -1 lies below the first, so both ends of the range are
// tried. Neither may reach the counts or the backend, and asking for the plays of Count gives 0.
TEST_F(SoundPlayerTest, AnIdThatIsNoSoundIsIgnored) {
  player.PlaySound(SoundId::Count, {.autoScaleVolume = false});
  player.PlaySound(static_cast<SoundId>(-1), {.autoScaleVolume = false});
  EXPECT_EQ(player.TotalPlays(), 0);
  EXPECT_EQ(player.Plays(SoundId::Count), 0);
  EXPECT_TRUE(backend.plays.empty());
}

TEST_F(SoundPlayerTest, MusicStartsAndStops) {
  EXPECT_FALSE(player.IsMusicPlaying());
  player.PlayMusic(MusicRepeat::Loop);
  EXPECT_TRUE(player.IsMusicPlaying());
  player.StopMusic();
  EXPECT_FALSE(player.IsMusicPlaying());
  EXPECT_EQ(backend.music, (std::vector<std::string>{"play looping", "stop"}));
}

// ResetCounts clears the music state as well as the counts, so a caller that wants only the counts
// at zero also loses IsMusicPlaying.
TEST_F(SoundPlayerTest, ResetClearsTheCountsAndTheMusic) {
  player.PlaySound(SoundId::Hit, {.autoScaleVolume = false});
  player.PlayMusic(MusicRepeat::Loop);
  player.ResetCounts();
  EXPECT_EQ(player.TotalPlays(), 0);
  EXPECT_FALSE(player.IsMusicPlaying());
}

TEST_F(SoundPlayerTest, WithoutABackendItStillCounts) {
  player.SetBackend(nullptr);
  player.PlaySound(SoundId::PowerUp);
  player.PlayMusic(MusicRepeat::Once);
  EXPECT_EQ(player.Plays(SoundId::PowerUp), 1);
  // The player keeps the music state itself, so it reads as playing with no backend attached, even
  // for music started with Once.
  EXPECT_TRUE(player.IsMusicPlaying());
}

struct Listener {
  std::vector<SoundId> heard;
  void OnPlayed(SoundId id) { heard.push_back(id); }
};

TEST_F(SoundPlayerTest, EveryPlayIsAnnounced) {
  Listener l;
  player.SoundPlayed.Subscribe<&Listener::OnPlayed>(&l);
  player.PlaySound(SoundId::Collide, {.autoScaleVolume = false});
  player.PlaySound(SoundId::GameOver, {.autoScaleVolume = false});
  // The listener is a local while the player belongs to the fixture and outlives it, so it must
  // unsubscribe before the test returns.
  player.SoundPlayed.Unsubscribe<&Listener::OnPlayed>(&l);
  EXPECT_EQ(l.heard, (std::vector<SoundId>{SoundId::Collide, SoundId::GameOver}));
}

TEST(SoundNameTest, EverySoundHasItsOwnName) {
  std::set<std::string> names;
  for (int i = 0; i < static_cast<int>(SoundId::Count); ++i) {
    std::string name = SoundName(static_cast<SoundId>(i));
    EXPECT_NE(name, "?");
    names.insert(name);
  }
  // A set drops repeats, so two sounds sharing a name would leave it smaller than Count.
  EXPECT_EQ(names.size(), static_cast<std::size_t>(SoundId::Count));
}

}  // namespace
}  // namespace Pellmora

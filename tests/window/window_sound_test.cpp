// The sound the player sets: mute and the volumes, on the pause screen and the command line.
#include "tests/window/window_test_support.h"

namespace Pellmora {
namespace {

TEST_F(WindowAppTest, ThePauseScreenSetsTheSoundAndTheVolumesAndKeepsThem) {
  Open();
  Press("Mode1Btn");
  Key(SDLK_p);
  app->Tick(0);
  ASSERT_TRUE(app->Front().Screens().Paused());
  Press("SoundBtn");
  EXPECT_TRUE(app->Front().Muted());
  EXPECT_TRUE(app->Front().Screens().Paused()) << "the sound button is no way back into play";
  EXPECT_TRUE(SaveStore(dataDir).Load().data.muted);
  Press("SoundBtn");
  EXPECT_FALSE(app->Front().Muted());
  // The music and the effects each have their own volume, kept with the progress.
  Press("MusicBtn");
  EXPECT_EQ(app->Front().Keeper().Extras().musicVolume, NextVolume(SaveData{}.musicVolume));
  EXPECT_EQ(app->Front().Keeper().Extras().effectsVolume, SaveData{}.effectsVolume);
  Press("EffectsBtn");
  Press("EffectsBtn");
  EXPECT_EQ(app->Front().Keeper().Extras().effectsVolume, NextVolume(NextVolume(SaveData{}.effectsVolume)));
  LoadResult saved = SaveStore(dataDir).Load();
  EXPECT_EQ(saved.data.musicVolume, app->Front().Keeper().Extras().musicVolume);
  EXPECT_EQ(saved.data.effectsVolume, app->Front().Keeper().Extras().effectsVolume);
  Press("ResumeBtn");
  EXPECT_FALSE(app->Front().Screens().Paused());
}

// --mute and the volumes (also the page's address) set the sound as the pause screen would, over the
// saved settings; the pause screen shows them.
TEST_F(WindowAppTest, TheSoundFlagsSetTheSoundOverTheSavedSettings) {
  SaveData d;
  d.musicVolume = 55;
  d.effectsVolume = 80;
  ASSERT_TRUE(SaveStore(dataDir).Save(d));
  Open({"--mute", "--music-volume", "30", "--effects-volume", "0"});
  EXPECT_TRUE(app->Front().Muted());
  EXPECT_TRUE(app->Audio().Muted()) << "the sound itself is off, not only the button";
  EXPECT_EQ(app->Front().Keeper().Extras().musicVolume, 30);
  EXPECT_EQ(app->Front().Keeper().Extras().effectsVolume, 0);
  app.reset();
  EXPECT_EQ(SaveStore(dataDir).Load().data.musicVolume, 55) << "nothing saved since: the flags held for that run";
}

}  // namespace
}  // namespace Pellmora

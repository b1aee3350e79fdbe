// Recording a run in the window and replaying it, headless and in the window.
#include "tests/window/window_test_support.h"

namespace Pellmora {
namespace {

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A copy of a replay with one byte changed and its checksum made good again: the file is sound, the
// run it describes is another.
std::string WithByte(std::string bytes, std::size_t at, char value) {
  bytes[at] = value;
  uint64_t sum = Fnv1a64(bytes.data(), bytes.size() - 8);
  for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + static_cast<std::size_t>(i)] = static_cast<char>(sum >> (8 * i));
  return bytes;
}

// A run played by a person in the window, recorded, plays back headless hash for hash, and in the window.
TEST_F(WindowAppTest, AWindowRecordingReplaysHeadlessHashForHash) {
  // Saved coins and another character: the recording does not depend on the player's progress.
  SaveData d;
  d.coins = 40;
  d.characterIndex = 2;
  ASSERT_TRUE(SaveStore(dataDir).Save(d));
  const fs::path file = dataDir / "run.replay";
  Open({"--record", file.string(), "--seed", "11"});
  Frames(45);  // the demo plays first; it is not in the recording
  Press("Mode1Btn");
  int restarts = 0, pressedAtLoad = -1;
  for (int i = 0; i < 420; ++i) {
    const int loads = app->Front().Session().GetRunner().engine().SceneLoads();
    if (Showing() == MenuLayer::Screen::GameOver && app->Front().ButtonCentre("RestartBtn") && loads != pressedAtLoad) {
      // RESTART, or a second choice in the same step (which the recording holds a step later).
      const char* second[] = {nullptr, "Mode3Btn", "Mode1Btn"};
      Press(restarts % 3 == 1 ? "Mode2Btn" : "RestartBtn");
      if (second[restarts % 3]) Press(second[restarts % 3]);
      pressedAtLoad = loads;
      ++restarts;
    }
    if (i % 9 == 4) ClickAt({640, 500});
    if (i % 23 == 0) Key(SDLK_SPACE);
    // Real time as it comes: a tick with no step, one with two.
    app->Tick(i % 31 == 0 ? 0.0 : i % 37 == 0 ? 2 * Frame() : Frame());
  }
  EXPECT_GE(restarts, 3) << "every way of going on was taken";
  const int64_t frames = app->Front().Session().GetRunner().FramesStepped();
  ASSERT_EQ(app->Finish(), 0);
  app.reset();

  const std::string bytes = ReadFile(file);
  ASSERT_FALSE(bytes.empty());
  ReadError error;
  auto reader = ReplayReader::Parse(bytes, error);
  ASSERT_TRUE(reader) << error.Message();
  EXPECT_EQ(reader->TotalFrames(), static_cast<uint32_t>(frames));
  EXPECT_EQ(reader->Header().seed, 11u);
  EXPECT_GE(reader->Hashes().size(), 6u);

  const fs::path out = dataDir / "replay.txt";
  const std::string headless = "'" + std::string(PELLMORA_BINARY) + "' --headless --replay '" + file.string() + "'";
  ASSERT_EQ(ExitStatus(headless + " > '" + out.string() + "'"), 0) << headless << " (restarts: " << restarts << ")";
  EXPECT_NE(ReadFile(out).find("hashes_checked=" + std::to_string(reader->Hashes().size())), std::string::npos)
      << ReadFile(out);

  // The window plays it too, from the file's inputs alone: the player's clicks change nothing.
  Open({"--replay", file.string()});
  EXPECT_EQ(app->Front().Session().Demo(), nullptr) << "a replay plays at once";
  for (int i = 0; i < frames + 10 && !app->Front().Session().ReplayOver(); ++i) {
    if (i % 5 == 0) ClickAt({640, 500});
    app->Tick(Frame());
  }
  EXPECT_TRUE(app->Front().Session().ReplayOver());
  EXPECT_EQ(app->Front().Session().GetRunner().FramesStepped(), frames);
  EXPECT_EQ(app->Finish(), 0);
}

// A replay is watched like a film: losing the focus, being hidden or minimised does not stop it (a
// second window on a display without a window manager would otherwise stop it for good), while the
// pause key still does.
TEST_F(WindowAppTest, AReplayPlaysOnWhenTheWindowLosesFocus) {
  const std::string file = std::string(PELLMORA_SOURCE_DIR) + "/tests/data/replays/mode1.replay";
  Open({"--replay", file});
  Frames(5);
  for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED}) {
    const int64_t frames = app->Front().Session().GetRunner().FramesStepped();
    Window(what);
    Frames(10);
    EXPECT_FALSE(app->Front().Screens().Paused()) << int(what);
    EXPECT_EQ(app->Front().Session().GetRunner().FramesStepped(), frames + 10) << int(what);
  }
  Key(SDLK_p);
  app->Tick(Frame());
  ASSERT_TRUE(app->Front().Screens().Paused());
  const int64_t paused = app->Front().Session().GetRunner().FramesStepped();
  Frames(10);
  EXPECT_EQ(app->Front().Session().GetRunner().FramesStepped(), paused);
  Key(SDLK_p);
  app->Tick(Frame());
  EXPECT_FALSE(app->Front().Screens().Paused());
  for (int i = 0; i < 40000 && !app->Front().Session().ReplayOver(); ++i) app->Tick(Frame());
  EXPECT_EQ(app->Finish(), 0) << "every state hash as recorded";
}

// A replay that goes another way exits 1 in the window and headless; a damaged file exits 2 in both,
// before any window opens.
TEST_F(WindowAppTest, AReplayThatGoesAnotherWayOrABadFileIsReported) {
  const fs::path good = dataDir / "good.replay", other = dataDir / "other.replay", cut = dataDir / "cut.replay";
  const std::string binary = std::string("'").append(PELLMORA_BINARY).append("'");
  ASSERT_EQ(ExitStatus(binary + " --headless --mode 0 --frames 200 --tap-every 15 --record '" + good.string() +
                       "' > /dev/null"),
            0);
  const std::string bytes = ReadFile(good);
  ASSERT_GT(bytes.size(), 60u);
  // The first span's menu action (header 44 bytes, span count 4, then frames 4, dt 4, buttons 1, menu 1):
  // another mode's button.
  ASSERT_EQ(bytes[57], static_cast<char>(MenuAction::StartMode0));
  WriteFile(other, WithByte(bytes, 57, static_cast<char>(MenuAction::StartMode1)));
  WriteFile(cut, bytes.substr(0, bytes.size() - 5));

  Open({"--replay", other.string()});
  for (int i = 0; i < 400 && !app->Front().Session().ReplayOver(); ++i) app->Tick(Frame());
  ASSERT_TRUE(app->Front().Session().ReplayOver());
  EXPECT_EQ(app->Finish(), 1);
  EXPECT_LT(app->Front().Session().GetRunner().FramesStepped(), 200) << "it stops at the first hash that differs";
  app.reset();

  EXPECT_EQ(ExitStatus(binary + " --headless --replay '" + other.string() + "' > /dev/null 2>&1"), 1);
  EXPECT_EQ(ExitStatus(binary + " --headless --replay '" + cut.string() + "' > /dev/null 2>&1"), 2);
  const fs::path err = dataDir / "err.txt";
  EXPECT_EQ(ExitStatus("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + binary + " --replay '" + cut.string() +
                       "' --data-dir '" + dataDir.string() + "' 2> '" + err.string() + "'"),
            2);
  EXPECT_NE(ReadFile(err).find("pellmora: "), std::string::npos) << ReadFile(err);
}

}  // namespace
}  // namespace Pellmora

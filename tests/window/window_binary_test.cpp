// The real program, as a player or a script starts it: screenshots, icons, signals, no display.
#include "tests/window/window_test_support.h"

namespace Pellmora {
namespace {

// Pixels within a few levels of a colour (opaque ones only, if asked): where a thing of that colour shows.
int PixelsNear(SDL_Surface* s, Rgba colour, bool opaqueOnly) {
  int near = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      SDL_Color c = PixelAt(s, x, y);
      near += (!opaqueOnly || c.a == 255) && std::abs(c.r - colour.r) < 6 && std::abs(c.g - colour.g) < 6 &&
              std::abs(c.b - colour.b) < 6;
    }
  return near;
}

// The real program, as a player or a script starts it.
class WindowBinaryTest : public ::testing::TestWithParam<int> {};

TEST_P(WindowBinaryTest, WritesAScreenshotOfEachMode) {
  fs::path dir = FreshDir("binary" + std::to_string(GetParam()));
  fs::path png = dir / "shot.png";
  std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(PELLMORA_BINARY) +
                    "' --screenshot '" + png.string() + "' --mode " + std::to_string(GetParam()) +
                    " --frames 40 --tap-every 15 --data-dir '" + dir.string() + "' 2> '" + (dir / "stderr.txt").string() +
                    "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << ReadFile(dir / "stderr.txt");
  EXPECT_EQ(ReadFile(dir / "stderr.txt"), "") << "a screenshot that works says nothing on standard error";
  SDL_Surface* s = LoadPngRgba(png);
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_EQ(s->w, 1280);
  EXPECT_EQ(s->h, 720);
  EXPECT_GT(DistinctColours(s), 40);
  // The cube shows in the first character's colour (the fresh data folder picks character 1).
  SceneLoad scene = LoadGameScene();
  ASSERT_TRUE(scene.scene) << scene.error;
  const Look* look = scene.scene->FindLook(scene.scene->characters.at(0).look);
  ASSERT_NE(look, nullptr);
  const Rgba cube = Palette::ToRgba(look->fill);
  EXPECT_GT(PixelsNear(s, cube, false), 400) << "pixels in the cube's colour";
  SDL_FreeSurface(s);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

INSTANTIATE_TEST_SUITE_P(Modes, WindowBinaryTest, ::testing::Values(0, 1, 2),
                         [](const auto& info) { const auto& c = info.param; return CaseName("mode", c); });

// The installed icon: the first character's cube on a clear square, drawn by the game's own code.
TEST(WindowBinary, DrawsTheIconAsTheFirstCharactersCube) {
  fs::path dir = FreshDir("icon");
  const fs::path png = dir / "icon.png", err = dir / "stderr.txt";
  const std::string cmd = "env -u DISPLAY -u SDL_VIDEODRIVER '" + std::string(PELLMORA_BINARY) + "' --icon '" +
                          png.string() + "' --icon-size 64 2> '" + err.string() + "'";
  ASSERT_EQ(ExitStatus(cmd), 0) << cmd << "\n" << ReadFile(err);
  EXPECT_EQ(ReadFile(err), "");
  SDL_Surface* s = LoadPngRgba(png);
  ASSERT_NE(s, nullptr) << IMG_GetError();
  ASSERT_EQ(s->w, 64);
  ASSERT_EQ(s->h, 64);
  EXPECT_EQ(PixelAt(s, 0, 0).a, 0) << "the corners are clear";
  EXPECT_EQ(PixelAt(s, 63, 63).a, 0) << "the corners are clear";
  SceneLoad scene = LoadGameScene();
  ASSERT_TRUE(scene.scene) << scene.error;
  const Look* look = scene.scene->FindLook(scene.scene->characters.at(0).look);
  ASSERT_NE(look, nullptr);
  const Rgba cube = Palette::ToRgba(look->fill);
  EXPECT_GT(PixelsNear(s, cube, true), 64 * 64 / 3) << "most of the square is the cube, in its colour";
  SDL_FreeSurface(s);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

// The page's maskable icon: a square of sky to every edge, the cube whole inside the middle circle of
// 80% that a launcher's crop keeps.
TEST(WindowBinary, DrawsTheMaskableIconOnSkyWithTheCubeInsideTheSafeCircle) {
  fs::path dir = FreshDir("maskable");
  const fs::path png = dir / "icon.png", err = dir / "stderr.txt";
  const std::string cmd = "env -u DISPLAY -u SDL_VIDEODRIVER '" + std::string(PELLMORA_BINARY) + "' --icon '" +
                          png.string() + "' --icon-size 512 --icon-maskable 2> '" + err.string() + "'";
  ASSERT_EQ(ExitStatus(cmd), 0) << cmd << "\n" << ReadFile(err);
  SDL_Surface* s = LoadPngRgba(png);
  ASSERT_NE(s, nullptr) << IMG_GetError();
  ASSERT_EQ(s->w, 512);
  SceneLoad scene = LoadGameScene();
  ASSERT_TRUE(scene.scene) << scene.error;
  const Rgba cube = Palette::ToRgba(scene.scene->FindLook(scene.scene->characters.at(0).look)->fill);
  int opaque = 0, cubeOutside = 0, cubeInside = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const SDL_Color c = PixelAt(s, x, y);
      opaque += c.a == 255;
      const bool isCube = std::abs(c.r - cube.r) < 6 && std::abs(c.g - cube.g) < 6 && std::abs(c.b - cube.b) < 6;
      const float dx = static_cast<float>(x) + 0.5f - 256, dy = static_cast<float>(y) + 0.5f - 256;
      (dx * dx + dy * dy <= 0.4f * 512 * 0.4f * 512 ? cubeInside : cubeOutside) += isCube;
    }
  EXPECT_EQ(opaque, 512 * 512) << "nothing is see-through";
  const SDL_Color corner = PixelAt(s, 0, 0);
  EXPECT_EQ((std::array<int, 3>{corner.r, corner.g, corner.b}),
            (std::array<int, 3>{Palette::kSkyBlue.r, Palette::kSkyBlue.g, Palette::kSkyBlue.b}));
  EXPECT_GT(cubeInside, 512 * 512 / 6) << "the cube is big enough to read";
  EXPECT_EQ(cubeOutside, 0) << "no part of the cube is cropped away";
  SDL_FreeSurface(s);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

// Without a display (and without the runtime folder Wayland looks for) the player reads one line of
// ours, and nothing from the libraries under SDL.
TEST(WindowBinary, WithoutADisplayItSaysSoInOneLine) {
  fs::path dir = FreshDir("nodisplay");
  const fs::path err = dir / "stderr.txt";
  for (const std::string display : {"", "DISPLAY=:97 "}) {
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER " + display +
                            "'" + std::string(PELLMORA_BINARY) + "' --data-dir '" + dir.string() + "' 2> '" +
                            err.string() + "'";
    EXPECT_EQ(ExitStatus(cmd), 1) << cmd;
    const std::string said = ReadFile(err);
    EXPECT_EQ(said.rfind("pellmora: no display to show the window on (", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

// SIGTERM, or SIGHUP when the terminal it was started from closes: the window closes as the player
// closes it, the progress saved and the recording written, and the recording plays back.
TEST(WindowBinary, ASignalClosesTheWindowWithTheProgressSavedAndTheRecordingWritten) {
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const fs::path dir = FreshDir("signal" + std::to_string(signal));
    const fs::path save = dir / "progress.sav", rec = dir / "run.replay", err = dir / "stderr.txt";
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::setenv("SDL_VIDEODRIVER", "dummy", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(errFd, STDERR_FILENO);
      // Mode 0 without a tap: the cube meets the first column, and the game over saves the progress.
      ::execl(PELLMORA_BINARY, PELLMORA_BINARY, "--data-dir", dir.c_str(), "--record", rec.c_str(), "--mode", "0",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!fs::exists(save) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool over = fs::exists(save);
    fs::remove(save);  // the progress the signal saves is a file of its own
    ::kill(pid, signal);
    ASSERT_TRUE(over) << "no game over within two minutes: " << ReadFile(err);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(err);
    EXPECT_TRUE(fs::exists(save)) << "the progress is saved as the window closes";
    ReadError error;
    auto replay = ReplayReader::Load(rec.string(), error);
    ASSERT_TRUE(replay) << error.Message();
    EXPECT_GT(replay->TotalFrames(), 1u);
    const std::string play = "'" + std::string(PELLMORA_BINARY) + "' --headless --replay '" + rec.string() + "'";
    EXPECT_EQ(ExitStatus(play + " > /dev/null"), 0) << play;
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
}

// The window's replay ends with the headless replay's summary line; standard output that cannot take it
// is reported, exit 1.
TEST(WindowBinary, AReplaysSummaryThatCannotBeWrittenIsReported) {
  const fs::path dir = FreshDir("replayfull");
  const fs::path rec = dir / "run.replay", err = dir / "stderr.txt";
  const std::string binary = "'" + std::string(PELLMORA_BINARY) + "'";
  ASSERT_EQ(ExitStatus(binary + " --headless --frames 20 --tap-every 7 --record '" + rec.string() + "' > /dev/null"), 0);
  const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + binary + " --replay '" + rec.string() +
                          "' --data-dir '" + dir.string() + "' > /dev/full 2> '" + err.string() + "'";
  EXPECT_EQ(ExitStatus(cmd), 1) << cmd;
  EXPECT_EQ(ReadFile(err), "pellmora: cannot write the summary line to standard output (No space left on device)\n");
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

TEST(WindowBinary, RefusesAScreenshotThatIsNotPng) {
  std::string cmd = std::string("SDL_VIDEODRIVER=dummy '") + PELLMORA_BINARY + "' --screenshot shot.bmp 2>/dev/null";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace Pellmora

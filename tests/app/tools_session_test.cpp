// The tools on the command line: a recorded run replays hash for hash, a replay that goes another way
// names the first frame that differs (status 1), a bad replay file or a changed scene is refused with
// status 2, and the soak and the starved pools run clean.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/tools/replay.h"

namespace Pellmora {
namespace {

namespace fs = std::filesystem;

struct Exit {
  int status = -1;
  std::string out, err;
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ToolsCommand : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("pellmora_tools_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  Exit Run(const std::string& args) {
    fs::path out = dir / "out", err = dir / "err";
    std::string cmd = std::string(PELLMORA_BINARY) + " --headless " + args + " >" + out.string() + " 2>" + err.string();
    int raw = std::system(cmd.c_str());
    Exit e;
    e.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    e.out = ReadAll(out);
    e.err = ReadAll(err);
    return e;
  }
  std::string File(const char* name) const { return (dir / name).string(); }
};

TEST_F(ToolsCommand, ARecordedRunReplaysHashForHashInEveryMode) {
  for (int mode = 0; mode < 3; ++mode) {
    std::string rec = File("run.replay");
    Exit made = Run("--bot --restart --mode " + std::to_string(mode) + " --seed 5 --frames 1500 --record " + rec);
    ASSERT_EQ(made.status, 0) << made.err;
    Exit played = Run("--replay " + rec);
    EXPECT_EQ(played.status, 0) << "mode " << mode << ": " << played.err;
    EXPECT_NE(played.out.find("hashes_checked=26"), std::string::npos) << played.out;
    // The same run: the summary matches but for the tools' own counts.
    EXPECT_EQ(made.out.substr(0, made.out.find(" taps=")), played.out.substr(0, played.out.find(" hashes_checked=")));
  }
}

TEST_F(ToolsCommand, AReplayThatGoesAnotherWayNamesTheFirstFrameThatDiffers) {
  std::string rec = File("run.replay");
  ASSERT_EQ(Run("--bot --mode 0 --seed 3 --frames 900 --record " + rec).status, 0);
  ReadError error;
  auto reader = ReplayReader::Load(rec, error);
  ASSERT_TRUE(reader) << error.Message();

  // The same inputs without one tap, once play is under way.
  ReplayRecorder edited(reader->Header());
  ReplayFrame f;
  uint32_t frame = 0, dropped = 0;
  while (reader->Next(f)) {
    ++frame;
    if (!dropped && frame > 40 && f.buttons) {
      f.buttons = 0;
      dropped = frame;
    }
    edited.AddFrame(f);
  }
  ASSERT_GT(dropped, 0u);
  uint32_t expected = 0;
  for (const ReplayHash& h : reader->Hashes()) {
    edited.StoreHash(h.frame, h.hash);
    if (!expected && h.frame >= dropped) expected = h.frame;
  }
  std::string changed = File("changed.replay");
  error = edited.Save(changed);
  ASSERT_FALSE(error) << error.Message();

  Exit played = Run("--replay " + changed);
  EXPECT_EQ(played.status, 1) << played.out << played.err;
  EXPECT_NE(played.err.find("first differs at frame " + std::to_string(expected)), std::string::npos) << played.err;
}

TEST_F(ToolsCommand, BadReplayFilesAndAnotherSceneExitWith2) {
  std::string rec = File("run.replay");
  ASSERT_EQ(Run("--bot --mode 1 --frames 300 --record " + rec).status, 0);
  std::string bytes = ReadAll(rec);

  std::string cut = File("cut.replay");
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  std::string damaged = File("damaged.replay");
  std::string flipped = bytes;
  flipped[60] ^= 1;
  std::ofstream(damaged, std::ios::binary) << flipped;
  // The game's scene file with one more line at its end: still a good scene, but not the one recorded.
  std::string scene = File("other.scene.json");
  std::ofstream(scene, std::ios::binary) << ReadAll(PELLMORA_SOURCE_DIR "/scene/pellmora.scene.json") << "\n";

  struct Case {
    std::string args;
    const char* says;
  } cases[] = {
      {"--replay " + cut, "bad checksum"},
      {"--replay " + damaged, "bad checksum"},
      {"--replay " + File("missing.replay"), "cannot open the replay file"},
      {"--replay " + rec + " --scene " + scene, "recorded with a scene file whose checksum is"},
      {"--replay " + rec + " --bot", "--replay plays the inputs of its file"},
      {"--stock-cap -1", "--stock-cap needs a whole number >= 0"},
      {"--record", "--record needs a value"},
      {"--trace /nonexistent/dir/t.jsonl --frames 5", "cannot write the trace file"},
  };
  for (const Case& c : cases) {
    Exit e = Run(c.args);
    EXPECT_EQ(e.status, 2) << c.args;
    EXPECT_NE(e.err.find(c.says), std::string::npos) << c.args << ": " << e.err;
  }
}

TEST_F(ToolsCommand, ShortSoaksAndStarvedPoolsRunClean) {
  for (const char* args : {"--soak --mode 0 --frames 3000", "--soak --mode 1 --frames 3000", "--soak --mode 2 --frames 3000",
                           "--soak --stock-cap 1 --mode 1 --frames 2000", "--soak --stock-cap 0 --mode 2 --frames 2000"}) {
    Exit e = Run(args);
    EXPECT_EQ(e.status, 0) << args << ": " << e.err;
  }
}

// The soak's bot taps blindly every two minutes of game time, so in eight minutes every mode dies (a miss
// in modes 1 and 2 meets the wall) and restarts; the summary counts both, and each death but a last one
// in the game-over screen's second is restarted.
TEST_F(ToolsCommand, ASoakDiesAndRestartsInEveryModeAndSaysHowOften) {
  auto count = [](const std::string& line, const std::string& key) {
    std::size_t at = line.find(" " + key + "=");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size() + 2);
  };
  for (int mode = 0; mode < 3; ++mode) {
    Exit e = Run("--soak --mode " + std::to_string(mode) + " --frames 15000");
    ASSERT_EQ(e.status, 0) << e.err;
    const int deaths = count(e.out, "deaths"), restarts = count(e.out, "restarts");
    EXPECT_GE(deaths, 1) << e.out;
    EXPECT_GE(restarts, deaths - 1) << e.out;
    EXPECT_LE(restarts, deaths) << e.out;
  }
}

}  // namespace
}  // namespace Pellmora

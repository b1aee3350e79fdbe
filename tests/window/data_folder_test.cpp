// The user's data folder follows the XDG rules: XDG_DATA_HOME counts only as an absolute path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/front/progress/progress.h"

namespace Pellmora {
namespace {

namespace fs = std::filesystem;

// The environment and the working folder as they were, put back when the test ends.
class DataFolderTest : public ::testing::Test {
 protected:
  // mkdtemp writes the real name over the X's in place, so pattern has to be a writable string,
  // and root takes it only once the folder exists.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pellmora-data-folder-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    fs::create_directories(root / "home");
    fs::create_directories(root / "started-in");
    // Both values are saved before either is changed. The text is copied because a later setenv
    // may invalidate the pointer getenv gave, and nullopt keeps "not set" apart from "set but
    // empty" for TearDown.
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
      const char* value = std::getenv(name);
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    startedIn = fs::current_path();
    // From an empty working folder, a relative path wrongly accepted would leave something behind
    // that the test can see.
    fs::current_path(root / "started-in");
    setenv("HOME", (root / "home").c_str(), 1);
  }
  void TearDown() override {
    // Step out of the temporary folder before it is removed.
    fs::current_path(startedIn);
    for (const auto& [name, value] : saved) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
    // With an error code a failed clean-up does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
  fs::path startedIn;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

TEST_F(DataFolderTest, XdgDataHomeCountsOnlyAsAnAbsolutePath) {
  struct Case {
    const char* name;
    std::optional<std::string> xdgDataHome;  // "@" stands for the test's folder
    std::string folder;                      // under the test's folder
    const char* says;                        // on standard error
  };
  const Case cases[] = {
      {"unset", std::nullopt, "home/.local/share/Pellmora", ""},
      {"empty", "", "home/.local/share/Pellmora", ""},
      {"relative", "rel/data", "home/.local/share/Pellmora", "XDG_DATA_HOME (rel/data) is not an absolute path"},
      {"from here", "./data", "home/.local/share/Pellmora", "XDG_DATA_HOME (./data) is not an absolute path"},
      {"absolute", "@/xdg", "xdg/Pellmora", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Four cases share this fallback folder; without the removal, one made by an earlier case
    // would satisfy the checks of the next.
    fs::remove_all(root / "home" / ".local");
    if (c.xdgDataHome) {
      std::string value = *c.xdgDataHome;
      // "@/xdg" becomes root + "/xdg", as root is known only at run time.
      if (value.starts_with('@')) value = root.string() + value.substr(1);
      setenv("XDG_DATA_HOME", value.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    ::testing::internal::CaptureStderr();
    std::optional<fs::path> folder = Progress::Folder("");
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(folder) << said;
    EXPECT_TRUE(fs::is_directory(*folder));
    // Compares what is on disk, not the spelling, so a symbolic link in the temporary path does no
    // harm.
    EXPECT_TRUE(fs::equivalent(*folder, root / c.folder)) << *folder;
    EXPECT_TRUE(folder->is_absolute()) << *folder;
    EXPECT_TRUE(fs::is_empty(root / "started-in")) << "nothing is made where the game was started";
    // An empty text demands silence; otherwise the message may stand among other words.
    if (*c.says) {
      EXPECT_NE(said.find(c.says), std::string::npos) << said;
    } else {
      EXPECT_EQ(said, "");
    }
  }
}

}  // namespace
}  // namespace Pellmora

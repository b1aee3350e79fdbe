#pragma once
// Folders of a test's own under the system's temporary folder (TMPDIR), removed with all they hold: ctest
// runs the tests side by side, other checkouts may run them on the same machine at the same time, and a
// run of the suite leaves nothing behind (the suite.tmpdir.left test checks that it does not).
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace Pellmora::Testing {

// A new, empty folder, "pellmora-NAME-XXXXXX", removed when this goes, even after a failed assertion.
// Only the process that made it removes it: a forked child that exits leaves it to its parent.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name = "test") {
    std::string pattern = (std::filesystem::temp_directory_path() / ("pellmora-" + name + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (::getpid() == owner_) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  std::string string() const { return path_.string(); }

 private:
  std::filesystem::path path_;
  pid_t owner_ = ::getpid();
};

// This test process's own folder, made on first use and removed as the process ends: for helpers that
// many tests call (a command's output files), where no one test owns the files.
inline const std::filesystem::path& ProcessTempFolder() {
  static const TempFolder folder("process");
  return folder.path();
}

}  // namespace Pellmora::Testing

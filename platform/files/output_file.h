#pragma once
// The one way every output file (the save, a replay, a screenshot) is written: into a temporary file of
// a fresh name beside it ("<name>.tmp-<pid>-XXXXXX"), flushed to the disk and checked, then renamed over
// the target, so a reader sees the old file or the new one, never half of one. A failure anywhere keeps
// the old file, removes the temporary and says why, with the system's reason. Temporaries left by a
// process that is gone (a crash, a kill) are removed when the next one is made. A target that is a
// symbolic link is followed: the file it leads to is replaced, the same way, in that file's own folder,
// and the link stays. A target that is a device or a FIFO is written in place; a directory is refused.
#include <cstddef>
#include <string>
#include <string_view>

namespace Pellmora {

class OutputFile {
 public:
  // Creates the temporary; Ok() is false (with Error()) when it cannot be.
  explicit OutputFile(std::string path);
  ~OutputFile();  // removes the temporary unless Commit succeeded
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Ok() const { return error.empty(); }
  const std::string& Error() const { return error; }  // "cannot write run.replay (No space left on device)"
  const std::string& Path() const { return path; }
  // For writers that open the file by name themselves (an image library): write here, then Commit.
  // (The target itself when it is a device or a FIFO.)
  const std::string& TemporaryPath() const { return temp; }

  // False once anything has failed; later writes do nothing.
  bool Write(const void* data, std::size_t size);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
  // Flushes, closes and renames the temporary over the target, then flushes the folder.
  bool Commit();

  // Writes `bytes` as the whole new content of `path`; "" or what went wrong.
  static std::string WriteWhole(const std::string& path, std::string_view bytes);

 private:
  void Failed(const std::string& what, int error);
  std::string Named() const;

  std::string path;
  std::string target;  // the file replaced: `path`, or where the links at `path` lead
  std::string temp;
  int fd = -1;
  bool direct = false;  // the target is a device or a FIFO: written in place, no temporary
  bool committed = false;
  std::string error;
};

// Removes "<name>.tmp-<pid>-*" beside `path` whose process no longer runs. Best effort.
void RemoveStaleTemporaries(const std::string& path);

// The folder of `path` ("." when it has none; where a link at `path` leads, when it is one); the system's
// reason when it cannot be written to, or "".
std::string CheckWritableFolder(const std::string& path);

}  // namespace Pellmora

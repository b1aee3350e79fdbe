#include "platform/services/save_data.h"

#include "platform/files/input_file.h"
#include "platform/files/output_file.h"
#include "platform/files/read_error.h"
#include "platform/services/save_merge.h"
#include "platform/services/save_text.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string_view>
#include <system_error>
#include <utility>

namespace Pellmora {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

using FileRead = InputFile;
using ReadStatus = InputFile::Status;

FileRead ReadSmallFile(const fs::path& path) { return ReadInputFile(path.string(), kSaveInput); }

// Makes the renames in a folder durable; the error text, or empty.
std::string SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "cannot open folder " + folder.string() + " (" + ErrnoText(errno) + ")";
  std::string error;
  // EINVAL: this file system has nothing to flush for a folder.
  if (::fsync(fd) != 0 && errno != EINVAL) {
    error = "cannot flush folder " + folder.string() + " (" + ErrnoText(errno) + ")";
  }
  ::close(fd);
  return error;
}

// Holds the folder's lock while it lives, so that a second game on the same folder does not read the
// file between this one's read and its write (and so lose what this one writes). Best effort: a folder
// that cannot be opened or locked (or a file system without locks) is used without it.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& folder) : fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    while (fd >= 0 && ::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FolderLock() {
    if (fd >= 0) ::close(fd);  // closing lets the lock go
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd;
};

struct SetAsideResult {
  fs::path path;  // empty on failure
  std::string error;
};

// Renames a file to <name>.bad-<n> with the first free n, never replacing an earlier one.
SetAsideResult SetAside(const fs::path& file) {
  for (int n = 1; n <= 100000; ++n) {
    fs::path target = file;
    target += ".bad-" + std::to_string(n);
    // A hard link fails when the name is taken, so nothing can be replaced even by a race.
    if (::link(file.c_str(), target.c_str()) == 0) {
      ::unlink(file.c_str());
      return {target, {}};
    }
    if (errno == EEXIST) continue;
    // No hard links here (some file systems, or a folder in the file's place): look, then rename.
    struct stat info;
    if (::lstat(target.c_str(), &info) == 0) continue;
    if (errno != ENOENT) return {{}, ErrnoText(errno)};
    if (::rename(file.c_str(), target.c_str()) == 0) return {target, {}};
    return {{}, ErrnoText(errno)};
  }
  return {{}, "every .bad-<n> name up to 100000 is taken"};
}

void Complain(std::string line) {
  line += '\n';
  std::cerr << line << std::flush;
}

// "save file <path>: <where>: <what is wrong>; set aside as <name>" or the reason it could not be.
std::string SetAsideWithMessage(const fs::path& file, ReadError problem, bool& moved) {
  std::string line = problem.In("save file " + file.string()).Message();
  SetAsideResult aside = SetAside(file);
  moved = !aside.path.empty();
  if (moved) return line + "; set aside as " + aside.path.filename().string();
  return line + "; could not set it aside (" + aside.error + ")";
}

}  // namespace

SaveStore::SaveStore(fs::path folderPath) : folder(folderPath.empty() ? fs::path(".") : std::move(folderPath)) {
  mainPath = folder / kFileName;
  backupPath = mainPath;
  backupPath += ".bak";
}

LoadResult SaveStore::Load() {
  FolderLock lock(folder);
  LoadResult result;
  const std::pair<const fs::path*, SaveSource> candidates[] = {{&mainPath, SaveSource::Main},
                                                               {&backupPath, SaveSource::Backup}};
  for (const auto& [path, source] : candidates) {
    FileRead file = ReadSmallFile(*path);
    if (file.status == ReadStatus::Missing) continue;
    if (file.status == ReadStatus::NotReadable) {
      // Not ours to move or replace (a mode-000 file, a FIFO, a folder): it stays as it is, and nothing
      // is written over it. The values may still come from the backup.
      if (source == SaveSource::Main) {
        notSaving = ReadError::Because(file.error).In("save file " + path->string()).Message();
        result.notSaving = notSaving;
        Complain(notSaving + "; it is left as it is, and this game is not saved");
        notSavingSaid = true;
      } else {
        Complain(ReadError::Because(file.error + "; it is left as it is").In("save file " + path->string()).Message());
      }
      continue;
    }
    ReadError problem = ReadError::Because(file.error);
    if (file.status == ReadStatus::Ok) {
      SaveData decoded;
      problem = DecodeSave(file.bytes, decoded);
      if (!problem) {
        result.data = decoded;
        result.source = source;
        break;
      }
    }
    bool moved = false;
    Complain(SetAsideWithMessage(*path, problem, moved));
    if (moved) ++result.filesSetAside;
  }
  if (result.filesSetAside > 0) SyncFolder(folder);  // best effort: the load itself succeeded
  base = result.data;
  return result;
}

bool SaveStore::Save(const SaveData& data) {
  if (ReadError error = SaveRangeError(data)) {
    Complain("save file " + mainPath.string() + ": not saved, " + error.what);
    return false;
  }
  if (!notSaving.empty()) {
    if (!notSavingSaid) Complain(notSaving + "; not saved");
    notSavingSaid = true;
    return false;
  }
  std::error_code ec;
  bool created = fs::create_directories(folder, ec);
  if (ec) {
    Complain("save file " + mainPath.string() + ": not saved, cannot create folder " + folder.string() +
             " (" + ec.message() + ")");
    return false;
  }
  if (created) {
    fs::path parent = folder.parent_path();
    SyncFolder(parent.empty() ? fs::path(".") : parent);  // best effort
  }
  FolderLock lock(folder);

  // Only a good save becomes the backup; anything else in the main file's place (a newer
  // version's file, say) is set aside, never overwritten.
  FileRead current = ReadSmallFile(mainPath);
  if (current.status == ReadStatus::NotReadable) {
    Complain(ReadError::Because(current.error + "; not saved, it is left as it is")
                 .In("save file " + mainPath.string())
                 .Message());
    return false;
  }
  RemoveOldTemporaries();
  SaveData written = data;
  if (current.status != ReadStatus::Missing) {
    ReadError problem = ReadError::Because(current.error);
    SaveData good;
    if (current.status == ReadStatus::Ok) problem = DecodeSave(current.bytes, good);
    if (!problem) {
      // Another game on this folder may have saved since this one read it: keep what it saved.
      if (base) written = MergeSave(good, *base, data);
      // The new coins matter more than an older backup: say so and save anyway.
      if (std::string error = OutputFile::WriteWhole(backupPath.string(), current.bytes); !error.empty())
        Complain("save file " + mainPath.string() + ": backup not updated, " + error);
    } else {
      bool moved = false;
      std::string line = SetAsideWithMessage(mainPath, problem, moved);
      if (!moved) {
        Complain(line + ", so not saved");
        return false;
      }
      Complain(line);
    }
  }

  OutputFile out(mainPath.string());
  out.Write(EncodeSave(written));
  if (!out.Commit()) {
    Complain("save file " + mainPath.string() + ": not saved, " + out.Error());
    return false;
  }
  base = data;
  return true;
}

void SaveStore::RemoveOldTemporaries() const {
  // Earlier builds wrote through these fixed names; a file left there by a crash is no save.
  for (const char* suffix : {".tmp", ".bak.tmp"}) {
    fs::path old = mainPath;
    old += suffix;
    struct stat info;
    if (::lstat(old.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(old.c_str());
  }
}

}  // namespace Pellmora

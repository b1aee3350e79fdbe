#include "platform/files/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Pellmora {

namespace {

std::string Reason(int error) { return std::strerror(error); }

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/run.replay" the part before the slash is empty, so the root is named outright.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The renames in a folder last only once the folder itself is flushed. EINVAL: nothing to flush here.
int SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // The error is saved before close, which may overwrite errno.
  int result = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  ::close(fd);
  return result;
}

// Where `path` leads through every symbolic link on the way (itself when it is none, or is missing), or
// the system's reason it cannot be followed: ELOOP after 40 links, as the system counts.
int FollowLinks(const std::string& path, std::string& leadsTo) {
  leadsTo = path;
  for (int links = 0;; ++links) {
    struct stat info;
    if (::lstat(leadsTo.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return 0;
    if (links == 40) return ELOOP;
    std::vector<char> text(PATH_MAX);
    const ssize_t n = ::readlink(leadsTo.c_str(), text.data(), text.size());
    if (n < 0) return errno;
    if (n == 0) return ENOENT;
    if (static_cast<std::size_t>(n) == text.size()) return ENAMETOOLONG;
    std::string next(text.data(), static_cast<std::size_t>(n));
    leadsTo = next.front() == '/' ? next : FolderOf(leadsTo) + "/" + next;  // relative to the link's folder
  }
}

}  // namespace

void RemoveStaleTemporaries(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string prefix = NameOf(path) + ".tmp-";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  // Names are copied out first and unlinked after closedir, so the folder does not change under
  // readdir, whose entry may be overwritten by the next call.
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name.substr(0, prefix.size()) != prefix) continue;
    // "<pid>-XXXXXX": a process that still runs may be writing it.
    const char* digits = entry->d_name + prefix.size();
    char* end = nullptr;
    long pid = std::strtol(digits, &end, 10);
    // In "a.tmp-412-Xy12Zq" strtol stops at the dash after 412. Zero and negative numbers must not
    // reach kill, where they stand for process groups.
    if (end == digits || *end != '-' || pid <= 0) continue;
    // Signal 0 only probes. EPERM means the process exists under another user, so only ESRCH
    // counts as gone.
    if (pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      stale.emplace_back(folder + "/" + std::string(name));
  }
  ::closedir(dir);
  for (const std::string& s : stale) {
    struct stat info;
    if (::lstat(s.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(s.c_str());
  }
}

std::string CheckWritableFolder(const std::string& named) {
  std::string path;
  if (int e = FollowLinks(named, path); e != 0) return named + " is a link that cannot be followed (" + Reason(e) + ")";
  const std::string folder = FolderOf(path);
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) return "the folder " + folder + " cannot be used (" + Reason(errno) + ")";
  if (!S_ISDIR(info.st_mode)) return folder + " is not a folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return "the folder " + folder + " cannot be written to (" + Reason(errno) + ")";
  struct stat target;
  if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) return path + " is a directory";
  return "";
}

OutputFile::OutputFile(std::string name) : path(std::move(name)) {
  // Renaming over a link would replace the link, and leave the file it leads to as it was.
  if (int e = FollowLinks(path, target); e != 0) {
    Failed("cannot write " + path + ", a link that cannot be followed", e);
    return;
  }
  struct stat info;
  if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) {
      Failed("cannot write " + Named(), EISDIR);
      return;
    }
    // A device or a FIFO (/dev/null, a pipe to a reader) is written as it is: renaming a file over it
    // would replace the device itself.
    fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) Failed("cannot write " + Named(), errno);
    direct = true;
    temp = target;
    return;
  }
  RemoveStaleTemporaries(target);
  std::string pattern = target + ".tmp-" + std::to_string(::getpid()) + "-XXXXXX";
  std::vector<char> tempName(pattern.begin(), pattern.end());
  tempName.push_back('\0');
  fd = ::mkostemp(tempName.data(), O_CLOEXEC);
  if (fd < 0) {
    Failed("cannot create a file beside " + Named(), errno);
    return;
  }
  temp = tempName.data();
  ::fchmod(fd, 0644);  // mkostemp makes it 0600; a save or a replay is not secret
}

OutputFile::~OutputFile() {
  if (fd >= 0) ::close(fd);
  // In direct mode temp is the target itself, which must not be unlinked.
  if (!committed && !direct && !temp.empty()) ::unlink(temp.c_str());
}

// The file as the caller named it, and where it leads when that is a link.
std::string OutputFile::Named() const { return target == path ? path : path + " (a link to " + target + ")"; }

void OutputFile::Failed(const std::string& what, int e) {
  if (error.empty()) error = what + " (" + Reason(e) + ")";
}

bool OutputFile::Write(const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (Ok() && size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Failed("cannot write " + Named(), errno);
      break;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return Ok();
}

bool OutputFile::Commit() {
  if (!Ok()) return false;
  // A full disk often shows only here. A device or a pipe has nothing to flush.
  if (!direct && ::fsync(fd) != 0) Failed("cannot write " + Named(), errno);
  int closed = ::close(fd);
  fd = -1;
  if (Ok() && closed != 0) Failed("cannot write " + Named(), errno);
  if (direct) {
    committed = Ok();
    return Ok();
  }
  if (Ok() && ::rename(temp.c_str(), target.c_str()) != 0) Failed("cannot replace " + Named(), errno);
  if (!Ok()) return false;
  committed = true;
  if (int e = SyncFolder(FolderOf(target)); e != 0) Failed("wrote " + Named() + " but cannot flush its folder", e);
  return Ok();
}

std::string OutputFile::WriteWhole(const std::string& path, std::string_view bytes) {
  OutputFile out(path);
  out.Write(bytes);
  out.Commit();
  return out.Error();
}

}  // namespace Pellmora

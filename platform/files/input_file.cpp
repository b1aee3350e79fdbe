#include "platform/files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

namespace Pellmora {

namespace {

std::string Reason(int error) { return std::strerror(error); }

std::string Opening(const InputKind& kind) { return std::string("cannot open the ") + kind.name; }

const char* NotRegular(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is not a regular file";
}

InputFile Fail(InputFile::Status status, std::string error) {
  InputFile out;
  out.status = status;
  out.error = std::move(error);
  return out;
}

}  // namespace

InputFile ReadInputFile(const std::string& path, const InputKind& kind) {
  // O_NONBLOCK: opening a FIFO for reading would wait for a writer; fstat then tells what it is.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    int e = errno;
    // A folder on the way that is not there (or is a file) holds no such file either.
    if (e == ENOENT || e == ENOTDIR) return Fail(InputFile::Status::Missing, Opening(kind) + " (" + Reason(e) + ")");
    return Fail(InputFile::Status::NotReadable, Opening(kind) + " (" + Reason(e) + ")");
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info;
  if (::fstat(fd, &info) != 0) return Fail(InputFile::Status::NotReadable, Opening(kind) + " (" + Reason(errno) + ")");
  if (!S_ISREG(info.st_mode))
    return Fail(InputFile::Status::NotReadable, std::string(NotRegular(info.st_mode)) + ", not a " + kind.name);
  const std::string limit = std::to_string(kind.maxBytes) + " bytes, the most a " + kind.name + " may hold";
  if (static_cast<unsigned long long>(info.st_size) > kind.maxBytes)
    return Fail(InputFile::Status::TooLarge,
                "is " + std::to_string(static_cast<long long>(info.st_size)) + " bytes, larger than " + limit);
  // A regular file does not block; reading it plainly keeps a slow disk from looking like an error.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

  InputFile out;
  out.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);  // one more byte tells a file that grew
  std::size_t have = 0;
  for (;;) {
    if (have == out.bytes.size()) {
      if (out.bytes.size() > kind.maxBytes) return Fail(InputFile::Status::TooLarge, "grew larger than " + limit);
      out.bytes.resize(std::min(out.bytes.size() * 2, kind.maxBytes + 1));
    }
    ssize_t n = ::read(fd, out.bytes.data() + have, out.bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(InputFile::Status::NotReadable, "cannot read the " + std::string(kind.name) + " (" + Reason(errno) + ")");
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  out.bytes.resize(have);
  out.status = InputFile::Status::Ok;
  return out;
}

}  // namespace Pellmora

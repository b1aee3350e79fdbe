/*
 * Fills any gap among descriptors 0 to 2, lowest first, and turns a short write or a failed flush
 * into false plus one message.
 */
#include "platform/files/standard_output.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace Pellmora {

void PrepareStandardStreams() {
  ::signal(SIGPIPE, SIG_IGN);
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() returns the lowest free number, this one: the lower ones are open by now.
    const int held = ::open("/dev/null", O_RDONLY);
    if (held != fd && held >= 0) ::close(held);
  }
}

bool WriteStandardOutput(std::string_view text, std::string_view what) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (written && std::fflush(stdout) == 0) return true;
  // Saved before clearerr and fprintf, which may change errno. It is still 0 when the failed call
  // set no reason, and the message then falls back to general words.
  const int reason = errno;
  std::clearerr(stdout);
  std::fprintf(stderr, "pellmora: cannot write %.*s to standard output (%s)\n", static_cast<int>(what.size()),
               what.data(), reason ? std::strerror(reason) : "the write failed");
  return false;
}

}  // namespace Pellmora

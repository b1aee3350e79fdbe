#pragma once
// The libraries under SDL (X, Wayland, ALSA, PulseAudio) print their own complaints while SDL looks for a
// display or a sound device, even when it then finds one. The player gets our one line instead: standard
// error points at /dev/null for as long as one of these lives, on the main thread at start-up only.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace Pellmora {

class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved = dup(2);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved >= 0) {
      dup2(saved, 2);
      close(saved);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved = -1;
};

}  // namespace Pellmora

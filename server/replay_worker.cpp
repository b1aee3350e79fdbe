#include "server/replay_worker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "server/run_check.h"

namespace Pellmora {

namespace {

constexpr std::size_t kMaxVerdictBytes = 64 * 1024;

// Closes a descriptor when it goes.
struct Fd {
  int fd = -1;
  explicit Fd(int f = -1) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The replay as an unnamed file in memory, read from its start: the worker's standard input.
int ReplayInput(std::string_view bytes) {
  int fd = static_cast<int>(::memfd_create("pellmora-replay", MFD_CLOEXEC));
  if (fd < 0) return -1;
  if (!WriteAll(fd, bytes) || ::lseek(fd, 0, SEEK_SET) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void SetLimit(int resource, rlim_t soft, rlim_t hard) {
  rlimit r{soft, hard};
  ::setrlimit(resource, &r);
}

// Why a worker that printed no verdict ended, as the client reads it.
std::string HowItEnded(int status, bool timedOut, const WorkerLimits& limits) {
  if (timedOut) return "playing the replay took longer than " + std::to_string(limits.wallSeconds) + " s";
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    if (sig == SIGXCPU || sig == SIGKILL)
      return "playing the replay took more than " + std::to_string(limits.cpuSeconds) + " s of CPU time";
    return std::string("the replay could not be played (the worker stopped on signal ") + std::to_string(sig) + ": " +
           strsignal(sig) + ")";
  }
  return "the replay could not be played (the worker exited with status " + std::to_string(WEXITSTATUS(status)) +
         ", beyond " + std::to_string(limits.memoryMb) + " MB or out of order)";
}

}  // namespace

ReplayWorkers::ReplayWorkers(std::string exe, std::string scene, WorkerLimits l)
    : executable(std::move(exe)), scenePath(std::move(scene)), limits(l) {}

ReplayWorkers::Result ReplayWorkers::Play(std::string_view replayBytes) {
  if (busy.fetch_add(1) >= limits.count) {
    busy.fetch_sub(1);
    return {Outcome::Busy, {}};
  }
  Result result{Outcome::Played, RunOne(replayBytes)};
  busy.fetch_sub(1);
  return result;
}

RunVerdict ReplayWorkers::RunOne(std::string_view replayBytes) {
  Fd input(ReplayInput(replayBytes));
  int pipeFds[2];
  if (input.fd < 0 || ::pipe2(pipeFds, O_CLOEXEC) != 0)
    return RunVerdict::Refused(std::string("the server could not start a worker: ") + std::strerror(errno));
  Fd readEnd(pipeFds[0]), writeEnd(pipeFds[1]);
  ::fcntl(readEnd.fd, F_SETFL, O_NONBLOCK);  // so that reading what is left never waits
  Fd nothing(::open("/dev/null", O_RDWR | O_CLOEXEC));

  // Everything the child needs is made before the fork: after it, a threaded program may only make
  // async-signal-safe calls until exec.
  const std::string maxBytes = std::to_string(limits.maxReplayBytes);
  std::vector<const char*> argv{executable.c_str(), "--worker", "--scene", scenePath.c_str(),
                                "--max-body",       maxBytes.c_str(), nullptr};
  const rlim_t cpu = static_cast<rlim_t>(limits.cpuSeconds);
  [[maybe_unused]] const rlim_t memory = static_cast<rlim_t>(limits.memoryMb) << 20;  // unset under ASan (below)

  const pid_t pid = ::fork();
  if (pid < 0) return RunVerdict::Refused(std::string("the server could not start a worker: ") + std::strerror(errno));
  if (pid == 0) {
    ::dup2(input.fd, 0);
    ::dup2(writeEnd.fd, 1);
    ::dup2(nothing.fd, 2);
    ::close_range(3, ~0u, 0);  // the server's sockets and files are none of the worker's business
    SetLimit(RLIMIT_CPU, cpu, cpu + 1);  // SIGXCPU at the limit, SIGKILL a second later
#ifndef __SANITIZE_ADDRESS__  // AddressSanitizer reserves far more address space than it uses
    SetLimit(RLIMIT_AS, memory, memory);
#endif
    SetLimit(RLIMIT_FSIZE, 0, 0);  // it writes no file
    SetLimit(RLIMIT_CORE, 0, 0);
    ::signal(SIGPIPE, SIG_DFL);
    ::execv(argv[0], const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  ::close(writeEnd.fd);
  writeEnd.fd = -1;

  // The verdict, read until the worker closes its output or its real time is up.
  Fd done(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.wallSeconds);
  std::string out;
  bool outputOpen = true, exited = false, timedOut = false;
  while (!exited) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd fds[2] = {{outputOpen ? readEnd.fd : -1, POLLIN, 0}, {done.fd, POLLIN, 0}};
    const int n = ::poll(fds, 2, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
    if (n < 0 && errno != EINTR) break;
    if (outputOpen && (fds[0].revents & (POLLIN | POLLHUP))) {
      char buffer[4096];
      const ssize_t got = ::read(readEnd.fd, buffer, sizeof buffer);
      if (got > 0 && out.size() < kMaxVerdictBytes) out.append(buffer, static_cast<std::size_t>(got));
      if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) outputOpen = false;
    }
    // Without a pidfd (an old kernel) the end of its output stands for its end.
    if ((done.fd >= 0 && (fds[1].revents & POLLIN)) || (done.fd < 0 && !outputOpen)) exited = true;
  }
  if (!exited) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Whatever the worker wrote before it ended is still in the pipe.
  while (outputOpen) {
    char buffer[4096];
    const ssize_t got = ::read(readEnd.fd, buffer, sizeof buffer);
    if (got > 0 && out.size() < kMaxVerdictBytes) out.append(buffer, static_cast<std::size_t>(got));
    if (got == 0 || (got < 0 && errno != EINTR)) outputOpen = false;
  }
  if (!timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0)
    if (std::optional<RunVerdict> v = RunVerdict::FromJsonLine(out)) return *v;
  return RunVerdict::Refused(HowItEnded(status, timedOut, limits));
}

int RunWorker(const std::string& scenePath, std::size_t maxBytes) {
  std::string bytes;
  char buffer[1 << 16];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
    bytes.append(buffer, n);
    if (bytes.size() > maxBytes) {
      std::fputs(RunVerdict::Refused("the replay is larger than the server takes").ToJsonLine().c_str(), stdout);
      return 0;
    }
  }
  const RunVerdict verdict = CheckRun(bytes, scenePath);
  std::fputs(verdict.ToJsonLine().c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace Pellmora

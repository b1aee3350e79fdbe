#pragma once
// Plays a replay in a worker process of its own: the server's executable again, in its worker mode
// (pellmora-server --worker), the replay on its standard input and the verdict on its standard output.
// The worker is held to a CPU time and a memory limit (setrlimit) and killed once its real time is up,
// so no replay, whatever its bytes, can crash, hang or starve the server. A set number of workers play
// at once; past it, Play says so at once instead of waiting.
#include <atomic>
#include <string>
#include <string_view>

#include "server/run_verdict.h"

namespace Pellmora {

struct WorkerLimits {
  int cpuSeconds = 60;
  int wallSeconds = 120;
  int memoryMb = 1024;
  int count = 2;  // workers at once
  std::size_t maxReplayBytes = 4u << 20;  // what the worker reads of its input
};

class ReplayWorkers {
 public:
  // `executable`: the server's own file; `scenePath`: the scene the worker plays with.
  ReplayWorkers(std::string executable, std::string scenePath, WorkerLimits limits);

  enum class Outcome { Played, Busy };
  struct Result {
    Outcome outcome = Outcome::Played;
    RunVerdict verdict;  // when played: the worker's, or a refusal saying how the worker ended
  };
  Result Play(std::string_view replayBytes);
  const WorkerLimits& Limits() const { return limits; }

 private:
  RunVerdict RunOne(std::string_view replayBytes);

  std::string executable;
  std::string scenePath;
  WorkerLimits limits;
  std::atomic<int> busy{0};
};

// The worker's side: reads the replay from standard input (at most maxBytes), prints the verdict line.
int RunWorker(const std::string& scenePath, std::size_t maxBytes);

}  // namespace Pellmora

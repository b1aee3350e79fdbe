/*
 * Runs the server and the game as child processes and reads their standard output through pipes.
 * The ServerProcess constructor reads only up to the first full line, to learn the port, while
 * RunCommand() reads to the end and then collects the exit status. RecordRun() builds on
 * RunCommand() and ReadFile() to turn one headless game into replay bytes and a score. In
 * ServerProcess a pid above 0 means a child still to be waited for.
 */
#include "tests/server/server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Pellmora::Testing {

namespace {

// The pipe ends are close-on-exec, but the copy dup2 makes as descriptor 1 is not, so the program
// keeps just that one. A failed exec shows as exit status 127.
pid_t Spawn(const std::vector<std::string>& argv, int stdoutFd) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (stdoutFd >= 0) ::dup2(stdoutFd, 1);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  return pid;
}

}  // namespace

ServerProcess::ServerProcess(std::vector<std::string> flags) {
  std::vector<std::string> argv{PELLMORA_SERVER_BINARY, "--listen", "127.0.0.1", "--port", "0"};
  argv.insert(argv.end(), flags.begin(), flags.end());
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    failure = "no pipe";
    return;
  }
  // The parent closes its write end right after this; while it stayed open, read would never
  // report the end of a server that died.
  pid = Spawn(argv, fds[1]);
  ::close(fds[1]);
  output = fds[0];
  // The first line says where it listens; a server that stops before it has failed.
  std::string line;
  // One deadline for the whole loop: output that trickles in without a newline cannot extend the
  // minute.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{output, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
      failure = "the server did not say it listens within a minute";
      return;
    }
    char buffer[256];
    const ssize_t n = ::read(output, buffer, sizeof buffer);
    if (n <= 0) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      // Already waited for, so the destructor must not signal a number the system may have given
      // to another process.
      pid = -1;
      failure = "the server stopped before it listened (status " + std::to_string(WEXITSTATUS(status)) + ")";
      return;
    }
    line.append(buffer, static_cast<std::size_t>(n));
  }
  const std::size_t at = line.find("127.0.0.1:");
  if (at != std::string::npos) port = std::atoi(line.c_str() + at + 10);
  if (port <= 0) failure = "the server's first line names no port: " + line;
}

ServerProcess::~ServerProcess() {
  if (pid > 0) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
  if (output >= 0) ::close(output);
}

void ServerProcess::Kill9() {
  if (pid <= 0) return;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  pid = -1;
}

httplib::Client ServerProcess::Client() const {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(30, 0);
  client.set_read_timeout(120, 0);  // a replay is played before the answer
  client.set_write_timeout(30, 0);
  return client;
}

// Linux lists children per thread, under the thread that started them, so the sum runs over each
// task of the server.
int ServerProcess::Children() const {
  int count = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream in(task.path() / "children");
    int child;
    while (in >> child) ++count;
  }
  return count;
}

// extraQuery is appended unescaped: it has to begin with & and be encoded already.
httplib::Result SendRun(httplib::Client& client, const std::string& name, const std::string& replay,
                        const std::string& extraQuery) {
  const std::string path = "/api/runs?name=" + httplib::detail::encode_query_param(name) + extraQuery;
  return client.Post(path.c_str(), replay, "application/octet-stream");
}

CommandResult RunCommand(const std::vector<std::string>& argv) {
  int fds[2];
  CommandResult result;
  if (::pipe2(fds, O_CLOEXEC) != 0) return result;
  const pid_t pid = Spawn(argv, fds[1]);
  ::close(fds[1]);
  // Read to the end before waiting: a child that fills the pipe would block, and waiting first
  // would hang both.
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) result.out.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A signal shows as shells report it: SIGKILL, number 9, gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

RecordedRun RecordRun(const std::string& folder, const std::vector<std::string>& flags) {
  static int count = 0;
  const std::string file = folder + "/run" + std::to_string(++count) + ".replay";
  std::vector<std::string> argv{PELLMORA_BINARY, "--headless"};
  argv.insert(argv.end(), flags.begin(), flags.end());
  argv.insert(argv.end(), {"--record", file});
  RecordedRun run;
  const CommandResult done = RunCommand(argv);
  run.summary = done.out;
  // A failed game leaves the replay empty and the score at -1, with the summary to show what it
  // printed.
  if (done.status != 0) return run;
  run.replay = ReadFile(file);
  // 7 is the length of " score="; its leading space keeps a longer word that ends in score from
  // matching.
  const std::size_t at = done.out.find(" score=");
  if (at != std::string::npos) run.score = std::atoll(done.out.c_str() + at + 7);
  return run;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace Pellmora::Testing

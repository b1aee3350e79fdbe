#pragma once
// The real pellmora-server for the tests: started on 127.0.0.1 at a free port (it names the port on its
// first line, which the test waits for), answering through an HTTP client, stopped or killed at will.
// And the game itself, to record the runs that are sent.
#include <httplib.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace Pellmora::Testing {

class ServerProcess {
 public:
  // Starts the server with these flags (besides --port 0 and --listen 127.0.0.1) and waits, at most a
  // minute, for it to listen. Failed() says why it did not.
  explicit ServerProcess(std::vector<std::string> flags);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool Listening() const { return port > 0; }
  const std::string& Failed() const { return failure; }
  int Port() const { return port; }
  pid_t Pid() const { return pid; }
  httplib::Client Client() const;
  // The worker processes the server has running now.
  int Children() const;
  void Kill9();  // no stop, no flush: as a power cut leaves the process

 private:
  pid_t pid = -1;
  int output = -1;
  int port = 0;
  std::string failure;
};

// POST /api/runs?name=NAME (the name as given, escaped) with the bytes as an application/octet-stream body.
httplib::Result SendRun(httplib::Client& client, const std::string& name, const std::string& replay,
                        const std::string& extraQuery = "");

// A command's standard output and exit status.
struct CommandResult {
  int status = -1;
  std::string out;
};
CommandResult RunCommand(const std::vector<std::string>& argv);

// A run the game records headless (pellmora --headless ... --record FILE): the file's bytes and the
// score the game printed.
struct RecordedRun {
  std::string replay;
  long long score = -1;
  std::string summary;
};
RecordedRun RecordRun(const std::string& folder, const std::vector<std::string>& flags);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace Pellmora::Testing

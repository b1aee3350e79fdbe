// pellmora-server: the leaderboard. Every run sent to it is played again, headless, in a worker process
// with the server's own scene file, before it is ranked; see docs/server.md.
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "app/run/game_scene.h"
#include "server/board_api.h"
#include "server/replay_worker.h"
#include "server/run_store.h"
#include "server/server_options.h"

namespace {

using namespace Pellmora;

int Fail(const std::string& message, int status = 2) {
  std::fprintf(stderr, "pellmora-server: %s\n", message.c_str());
  return status;
}

// Stops the server on SIGTERM, SIGINT or SIGHUP: a thread waits for them, as a handler may not stop it.
std::thread StopOnSignals(httplib::Server& server, const sigset_t& signals) {
  return std::thread([&server, signals] {
    int signal = 0;
    sigwait(&signals, &signal);
    server.stop();
  });
}

}  // namespace

int main(int argc, char** argv) {
  const ServerOptionsParse parse = ParseServerOptions(argc, argv);
  if (!parse.error.empty()) return Fail(parse.error);
  const ServerOptions& options = parse.options;
  if (options.help) {
    std::fputs(ServerUsage().c_str(), stdout);
    return 0;
  }
  const std::string scenePath = options.scenePath.empty() ? GameScenePath() : options.scenePath;
  if (options.worker) return RunWorker(scenePath, options.maxBody);

  // What the runs are played with must be good before the first one comes.
  SceneLoad scene = LoadGameScene(scenePath);
  if (!scene.scene) return Fail("--scene: " + scene.error);
  std::error_code error;
  if (!options.pageDir.empty() && !std::filesystem::is_directory(options.pageDir, error))
    return Fail("--page " + options.pageDir + " is not a folder");
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return Fail("cannot find the server's own file for its workers: " + error.message(), 1);

  std::unique_ptr<RunStore> store;
  try {
    store = OpenRunStore(options.db);
  } catch (const StoreError& e) {
    return Fail(std::string("--db: ") + e.what());
  }
  ReplayWorkers workers(self.string(), scenePath,
                        WorkerLimits{options.workerCpuSeconds, options.workerWallSeconds, options.workerMemoryMb,
                                     options.workers, options.maxBody});

  // Signals are taken by the stopping thread alone: blocked here before any other thread starts.
  sigset_t signals;
  sigemptyset(&signals);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, s);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);  // a client gone mid-answer is no reason to stop

  httplib::Server server;
  // The listening socket, as httplib makes it: SO_REUSEADDR, so that a restart finds its port free at
  // once, but not httplib's SO_REUSEPORT, under which a second server on the port would share it silently
  // instead of being told it is in use.
  int listening = -1;
  server.set_socket_options([&listening](int sock) {
    const int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (listening < 0) listening = sock;
  });
  server.set_payload_max_length(options.maxBody);
  server.set_read_timeout(10, 0);
  server.set_write_timeout(10, 0);
  BoardApi api(*store, workers, options);
  api.AddTo(server);

  int port = options.port;
  if (port == 0) {
    port = server.bind_to_any_port(options.listen);
    if (port < 0) return Fail("cannot listen on " + options.listen, 1);
  } else if (!server.bind_to_port(options.listen, port)) {
    return Fail("cannot listen on " + options.listen + " port " + std::to_string(port) + " (in use?)", 1);
  }
  // httplib listens with a backlog of 5: of a burst of clients connecting at once, those past it were
  // dropped and, with the queue still full, reset. A second listen() on the socket sets a new backlog.
  if (listening >= 0 && ::listen(listening, SOMAXCONN) != 0)
    return Fail("cannot listen on " + options.listen + ": " + std::strerror(errno), 1);
  const bool v6 = options.listen.find(':') != std::string::npos;
  std::printf("pellmora-server: listening on http://%s%s%s:%d/ (runs kept in %s)\n", v6 ? "[" : "",
              options.listen.c_str(), v6 ? "]" : "", port, options.db.starts_with("postgres") ? "PostgreSQL" : options.db.c_str());
  std::fflush(stdout);
  std::thread stopper = StopOnSignals(server, signals);
  const bool served = server.listen_after_bind();
  if (stopper.joinable()) {
    pthread_kill(stopper.native_handle(), SIGTERM);  // a stop that came from elsewhere still ends the waiter
    stopper.join();
  }
  return served ? 0 : Fail("the server stopped listening", 1);
}

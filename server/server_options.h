#pragma once
// The server's command line: where it listens, where it keeps the runs, what it plays them with, and the
// limits it holds every client and every replay to.
#include <cstdint>
#include <string>

namespace Pellmora {

struct ServerOptions {
  std::string listen = "127.0.0.1";  // TLS and the outside world are a reverse proxy's (docs/server.md)
  int port = 8080;                   // 0: any free port (the line on standard output names it)
  std::string db = "pellmora-runs.sqlite";  // a SQLite file, or a postgresql:// connection string
  std::string scenePath;             // empty: the game's own (app/run/game_scene.h)
  std::string pageDir;               // empty: no page served
  // Limits.
  std::size_t maxBody = 4u << 20;    // bytes of a replay; a long real run is a few hundred kB
  int workers = 2;                   // replays played at once; one more is answered 503
  int runsPerMinute = 12;            // submissions per client address, in bursts of as many
  int requestsPerMinute = 600;       // every request per client address
  int workerCpuSeconds = 60;
  int workerWallSeconds = 120;
  int workerMemoryMb = 1024;
  bool behindProxy = false;          // the client's address from X-Real-IP, which the proxy sets
  bool worker = false;               // the server's own worker: plays one replay from standard input
  bool help = false;
};

struct ServerOptionsParse {
  ServerOptions options;
  std::string error;  // what is wrong, naming the flag; empty when the line was fine
};

ServerOptionsParse ParseServerOptions(int argc, const char* const* argv);
std::string ServerUsage();

}  // namespace Pellmora

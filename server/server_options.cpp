#include "server/server_options.h"

#include <arpa/inet.h>

#include <span>
#include <string_view>

#include "app/run/flag_table.h"

namespace Pellmora {

namespace {

struct ServerFlag {
  std::string_view name;
  std::string_view argument;  // empty for a switch
  std::string_view help;
  // What is wrong with the value, or empty.
  std::string (*set)(std::string_view value, ServerOptions& options);
};

template <class T>
std::string SetNumber(std::string_view v, T& out, int64_t low, int64_t high) {
  int64_t n = 0;
  if (!ParseFlagNumber(v, n) || n < low || n > high)
    return "needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", not " +
           QuotedFlagValue(v);
  out = static_cast<T>(n);
  return {};
}

std::string SetText(std::string_view v, std::string& out, const char* what) {
  if (v.empty()) return std::string("needs ") + what;
  out = v;
  return {};
}

std::string SetListen(std::string_view v, ServerOptions& o) {
  in_addr v4;
  in6_addr v6;
  const std::string text(v);
  if (inet_pton(AF_INET, text.c_str(), &v4) != 1 && inet_pton(AF_INET6, text.c_str(), &v6) != 1)
    return "needs a numeric IPv4 or IPv6 address, not " + QuotedFlagValue(v);
  o.listen = text;
  return {};
}

constexpr ServerFlag kFlags[] = {
    {"--port", "N", "the TCP port to listen on (default 8080; 0 picks a free one)",
     [](std::string_view v, ServerOptions& o) { return SetNumber(v, o.port, 0, 65535); }},
    {"--listen", "ADDR", "the address to listen on (default 127.0.0.1: put a reverse proxy in front)", SetListen},
    {"--db", "FILE|URL", "a SQLite file (default pellmora-runs.sqlite) or a postgresql:// connection string",
     [](std::string_view v, ServerOptions& o) { return SetText(v, o.db, "a file name or a postgresql:// URL"); }},
    {"--scene", "FILE", "the scene file the runs are played with (default: the game's own)",
     [](std::string_view v, ServerOptions& o) { return SetText(v, o.scenePath, "a file name"); }},
    {"--page", "DIR", "serve the browser page's files from DIR",
     [](std::string_view v, ServerOptions& o) { return SetText(v, o.pageDir, "a folder"); }},
    {"--max-body", "BYTES", "the largest replay taken (default 4194304)",
     [](std::string_view v, ServerOptions& o) { return SetNumber(v, o.maxBody, 64, int64_t{256} << 20); }},
    {"--workers", "N", "replays played at once (default 2)",
     [](std::string_view v, ServerOptions& o) { return SetNumber(v, o.workers, 1, 256); }},
    {"--runs-per-minute", "N", "submissions taken from one address a minute (default 12)",
     [](std::string_view v, ServerOptions& o) { return SetNumber(v, o.runsPerMinute, 1, 1000000); }},
    {"--requests-per-minute", "N", "requests of any kind taken from one address a minute (default 600)",
     [](std::string_view v, ServerOptions& o) { return SetNumber(v, o.requestsPerMinute, 1, 1000000); }},
    {"--worker-cpu", "SECONDS", "CPU time one replay may take (default 60)",
     [](std::string_view v, ServerOptions& o) { return SetNumber(v, o.workerCpuSeconds, 1, 3600); }},
    {"--worker-wall", "SECONDS", "real time one replay may take (default 120)",
     [](std::string_view v, ServerOptions& o) { return SetNumber(v, o.workerWallSeconds, 1, 7200); }},
    {"--worker-memory", "MB", "memory one replay may take (default 1024)",
     [](std::string_view v, ServerOptions& o) { return SetNumber(v, o.workerMemoryMb, 64, 65536); }},
    {"--behind-proxy", "", "take the client's address from the X-Real-IP header that the proxy sets",
     [](std::string_view, ServerOptions& o) { return (o.behindProxy = true, std::string()); }},
    {"--worker", "", "(the server's own) play one replay from standard input, print the verdict",
     [](std::string_view, ServerOptions& o) { return (o.worker = true, std::string()); }},
    {"--help", "", "this text", [](std::string_view, ServerOptions& o) { return (o.help = true, std::string()); }},
};

const ServerFlag* Find(std::string_view name) {
  for (const ServerFlag& f : kFlags)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace

ServerOptionsParse ParseServerOptions(int argc, const char* const* argv) {
  ServerOptionsParse parse;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i], value;
    bool inlineValue = false;
    if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    const ServerFlag* flag = Find(arg);
    if (!flag) {
      parse.error = "unknown flag " + QuotedFlagValue(arg) + " (pellmora-server --help lists them)";
      return parse;
    }
    if (flag->argument.empty()) {
      if (inlineValue) {
        parse.error = std::string(arg) + " takes no value";
        return parse;
      }
    } else if (!inlineValue) {
      if (i + 1 >= argc) {
        parse.error = std::string(arg) + " needs a value (" + std::string(flag->argument) + ")";
        return parse;
      }
      value = argv[++i];
    }
    if (std::string why = flag->set(value, parse.options); !why.empty()) {
      parse.error = std::string(arg) + " " + why;
      return parse;
    }
  }
  return parse;
}

std::string ServerUsage() {
  std::string text =
      "usage: pellmora-server [--port N] [--db FILE.sqlite | --db postgresql://...] [--scene FILE] [--page DIR]\n"
      "A leaderboard for Pellmora: every run sent is played again before it is ranked (docs/server.md).\n\n";
  for (const ServerFlag& f : kFlags) {
    std::string left = "  " + std::string(f.name) + (f.argument.empty() ? "" : " " + std::string(f.argument));
    if (left.size() < 28) left.resize(28, ' ');
    text += left + " " + std::string(f.help) + "\n";
  }
  return text;
}

}  // namespace Pellmora

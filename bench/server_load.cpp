// The leaderboard server under load on loopback (bench/server_load.sh runs it; docs/server.md has its
// figures). It records distinct bot runs with the game (varied seeds, modes and lengths), starts a
// pellmora-server of its own on a fresh SQLite file (or, with --postgres, a fresh database of a PostgreSQL
// cluster it starts itself, as the server's tests do), pinned to a few cores, sends every run from many
// clients at once, then reads the boards many times, and reports: runs verified a second and per core
// second (the server's and its workers' CPU time), the latency of each (median, 99th percentile), that
// every run was kept once and none twice (counted in the file afterwards, and sent again: refused), and
// the server's memory at the start, the middle and the end. Exits 1 when a run was lost, doubled or
// answered anything but 201 (after 503s, which it sends again), so a small run of it is a test.
#include <fcntl.h>
#include <httplib.h>
#include <pqxx/pqxx>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/postgres_cluster.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
  std::string game, server, dir;
  int runs = 2000, clients = 32, reads = 20000, repeat = 1, cores = 6, recorders = 6;
  bool postgres = false;
};

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr,
               "server_load: %s\n"
               "usage: server_load --game PELLMORA --server PELLMORA-SERVER --dir FOLDER [--runs N] [--clients N]\n"
               "                   [--reads N] [--repeat N] [--cores N] [--recorders N] [--postgres]\n",
               why);
  std::exit(2);
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--postgres") {
      o.postgres = true;
      continue;
    }
    if (i + 1 >= argc) Usage((flag + " needs a value").c_str());
    const std::string value = argv[++i];
    auto number = [&](int& out, int low, int high) {
      char* end = nullptr;
      const long n = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end || n < low || n > high)
        Usage((flag + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high)).c_str());
      out = static_cast<int>(n);
    };
    if (flag == "--game") o.game = value;
    else if (flag == "--server") o.server = value;
    else if (flag == "--dir") o.dir = value;
    else if (flag == "--runs") number(o.runs, 1, 1000000);
    else if (flag == "--clients") number(o.clients, 1, 1024);
    else if (flag == "--reads") number(o.reads, 0, 10000000);
    else if (flag == "--repeat") number(o.repeat, 1, 100);
    else if (flag == "--cores") number(o.cores, 1, 4096);
    else if (flag == "--recorders") number(o.recorders, 1, 256);
    else Usage(("unknown flag " + flag).c_str());
  }
  if (o.game.empty() || o.server.empty() || o.dir.empty()) Usage("--game, --server and --dir are needed");
  return o;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Starts argv with its standard output on `out` (or /dev/null) and its standard error on `err` (or
// /dev/null), pinned to the first `cores` cores if > 0.
pid_t Spawn(const std::vector<std::string>& args, int out, int cores = 0, int err = -1) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c = 0; c < cores && c < CPU_SETSIZE; ++c) CPU_SET(c, &set);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(out >= 0 ? out : null, 1);
    ::dup2(err >= 0 ? err : null, 2);
    if (cores > 0) ::sched_setaffinity(0, sizeof set, &set);  // the server's workers inherit it
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Distinct bot runs: seed i, mode i % 3, 300 to 3000 frames; recorded a few at a time.
std::vector<std::string> RecordRuns(const Options& o) {
  const std::string folder = o.dir + "/replays";
  fs::create_directories(folder);
  std::vector<std::string> runs(static_cast<std::size_t>(o.runs));
  std::atomic<int> next{0}, failed{0};
  std::vector<std::thread> recorders;
  for (int r = 0; r < o.recorders; ++r)
    recorders.emplace_back([&] {
      for (int i; (i = next++) < o.runs;) {
        const std::string file = folder + "/run" + std::to_string(i) + ".replay";
        const pid_t pid = Spawn({o.game, "--headless", "--bot", "--seed", std::to_string(i + 1), "--mode",
                                 std::to_string(i % 3), "--frames", std::to_string(300 + (i * 373) % 2700),
                                 "--record", file},
                                -1);
        if (Wait(pid) != 0) ++failed;
        runs[static_cast<std::size_t>(i)] = ReadFile(file);
        fs::remove(file);
      }
    });
  for (std::thread& t : recorders) t.join();
  if (failed) {
    std::fprintf(stderr, "server_load: the game did not record %d runs\n", failed.load());
    std::exit(1);
  }
  return runs;
}

// What /proc says of a process: its resident memory and the CPU time of it and of its children it has
// waited for (the server's workers).
struct ProcessSample {
  long rssKb = 0;
  double cpuSeconds = 0;
};

ProcessSample Sample(pid_t pid) {
  ProcessSample s;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) s.rssKb = std::atol(line.c_str() + 6);
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));  // after the name, which may hold spaces
  std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
  if (f.size() > 15) {
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    // Fields 14-17 of stat (utime, stime, cutime, cstime): 11-14 counted from the state, field 3.
    for (int i = 11; i <= 14; ++i) s.cpuSeconds += std::atof(f[static_cast<std::size_t>(i)].c_str()) / tick;
  }
  return s;
}

struct Latencies {
  std::vector<double> ms;
  double Percentile(double p) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * static_cast<double>(ms.size())))];
  }
};

struct Figures {
  double runsPerSecond = 0, runsPerCoreSecond = 0, runMedianMs = 0, runP99Ms = 0;
  double readsPerSecond = 0, readMedianMs = 0, readP99Ms = 0;
  long rssStart = 0, rssMiddle = 0, rssEnd = 0;
  int busy = 0;  // 503s sent again
  bool good = true;
};

Figures RunOnce(const Options& o, const std::vector<std::string>& runs, int round) {
  Figures fig;
  std::string db = o.dir + "/load" + std::to_string(round) + ".sqlite";
  for (const char* end : {"", "-wal", "-shm"}) fs::remove(db + end);
  if (o.postgres) {
    Pellmora::Testing::PostgresCluster* cluster = Pellmora::Testing::PostgresCluster::Get();
    if (!cluster) {
      std::fprintf(stderr, "server_load: no PostgreSQL cluster: %s\n", Pellmora::Testing::PostgresCluster::Why().c_str());
      std::exit(1);
    }
    db = cluster->NewDatabase();
  }
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) std::exit(1);
  // As many workers as clients: a client waits on its run, not on a 503. The limits are the load's own.
  const std::string workers = std::to_string(o.clients);
  const std::string log = o.dir + "/server" + std::to_string(round) + ".log";
  const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const pid_t server = Spawn({o.server, "--port", "0", "--db", db, "--workers", workers, "--runs-per-minute",
                              "1000000", "--requests-per-minute", "1000000"},
                             pipeFds[1], o.cores, logFd);
  ::close(pipeFds[1]);
  ::close(logFd);
  std::string line;
  for (char c; line.find('\n') == std::string::npos && ::read(pipeFds[0], &c, 1) == 1;) line += c;
  const std::size_t colon = line.rfind(':');
  const int port = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
  if (port <= 0) {
    std::fprintf(stderr, "server_load: the server did not start: %s%s\n", line.c_str(), ReadFile(log).c_str());
    std::exit(1);
  }

  const ProcessSample start = Sample(server);
  fig.rssStart = start.rssKb;
  std::atomic<int> next{0}, done{0}, busy{0};
  std::mutex lock;
  Latencies runLatency;
  std::vector<long long> ids;
  std::vector<std::string> faults;
  const auto t0 = Clock::now();
  std::vector<std::thread> clients;
  for (int c = 0; c < o.clients; ++c)
    clients.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(300, 0);
      for (int i; (i = next++) < o.runs;) {
        const std::string path = "/api/runs?name=LOAD-" + std::to_string(i);
        const auto sent = Clock::now();
        httplib::Result r = client.Post(path.c_str(), runs[static_cast<std::size_t>(i)], "application/octet-stream");
        while (r && r->status == 503) {  // every worker busy: a client tries again
          ++busy;
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
          r = client.Post(path.c_str(), runs[static_cast<std::size_t>(i)], "application/octet-stream");
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        std::lock_guard hold(lock);
        runLatency.ms.push_back(ms);
        if (r && r->status == 201) {
          const std::size_t at = r->body.find("\"id\":");
          ids.push_back(at == std::string::npos ? 0 : std::atoll(r->body.c_str() + at + 5));
        } else {
          faults.push_back("run " + std::to_string(i) + ": " + (r ? std::to_string(r->status) + " " + r->body : "no answer: " + httplib::to_string(r.error())));
        }
        if (++done == o.runs / 2) fig.rssMiddle = Sample(server).rssKb;
      }
    });
  for (std::thread& t : clients) t.join();
  const double runSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
  const ProcessSample afterRuns = Sample(server);

  // The board read many times: each mode's, and each day's near today.
  Latencies readLatency;
  std::atomic<int> nextRead{0};
  const auto t1 = Clock::now();
  clients.clear();
  for (int c = 0; c < o.clients; ++c)
    clients.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      std::vector<double> mine;
      for (int i; (i = nextRead++) < o.reads;) {
        std::string path = "/api/boards?mode=" + std::to_string(i % 3);
        if (i % 4 == 3) path += "&daily=2027-01-0" + std::to_string(1 + i % 9);
        const auto sent = Clock::now();
        const httplib::Result r = client.Get(path.c_str());
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        if (!r || r->status != 200) {
          std::lock_guard hold(lock);
          faults.push_back("read " + path + ": " + (r ? std::to_string(r->status) : "no answer: " + httplib::to_string(r.error())));
        }
      }
      std::lock_guard hold(lock);
      readLatency.ms.insert(readLatency.ms.end(), mine.begin(), mine.end());
    });
  for (std::thread& t : clients) t.join();
  const double readSeconds = std::chrono::duration<double>(Clock::now() - t1).count();

  // A few runs sent again: each refused, the first run's id named.
  httplib::Client again("127.0.0.1", port);
  for (int i = 0; i < std::min(o.runs, 20); ++i) {
    const httplib::Result r = again.Post("/api/runs?name=AGAIN", runs[static_cast<std::size_t>(i * 7 % o.runs)],
                                         "application/octet-stream");
    if (!r || r->status != 409) faults.push_back("a run sent again was not refused: " + (r ? r->body : "no answer"));
  }
  fig.rssEnd = Sample(server).rssKb;
  ::kill(server, SIGTERM);
  if (Wait(server) != 0) faults.push_back("the server did not stop cleanly");
  ::close(pipeFds[0]);

  // Counted in the store: every run once, no run twice.
  long long rows = -1, digests = -1;
  if (o.postgres) {
    try {
      pqxx::connection c(db);
      pqxx::read_transaction w(c);
      const pqxx::row count = w.exec1("SELECT COUNT(*), COUNT(DISTINCT digest) FROM runs");
      rows = count[0].as<long long>();
      digests = count[1].as<long long>();
    } catch (const std::exception& e) {
      faults.push_back(std::string("cannot count the runs: ") + e.what());
    }
  } else {
    sqlite3* file = nullptr;
    if (sqlite3_open_v2(db.c_str(), &file, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* count = nullptr;
      if (sqlite3_prepare_v2(file, "SELECT COUNT(*), COUNT(DISTINCT digest) FROM runs", -1, &count, nullptr) ==
              SQLITE_OK &&
          sqlite3_step(count) == SQLITE_ROW) {
        rows = sqlite3_column_int64(count, 0);
        digests = sqlite3_column_int64(count, 1);
      }
      sqlite3_finalize(count);
    }
    sqlite3_close(file);
  }
  const std::set<long long> distinct(ids.begin(), ids.end());
  if (rows != o.runs || digests != o.runs || distinct.size() != static_cast<std::size_t>(o.runs) || distinct.count(0))
    faults.push_back("kept " + std::to_string(rows) + " rows (" + std::to_string(digests) + " digests, " +
                     std::to_string(distinct.size()) + " ids answered) for " + std::to_string(o.runs) + " runs");
  for (std::size_t i = 0; i < faults.size() && i < 10; ++i) std::fprintf(stderr, "server_load: %s\n", faults[i].c_str());
  fig.good = faults.empty();
  fig.busy = busy;
  const double cpu = afterRuns.cpuSeconds - start.cpuSeconds;
  fig.runsPerSecond = o.runs / runSeconds;
  fig.runsPerCoreSecond = cpu > 0 ? o.runs / cpu : 0;
  fig.runMedianMs = runLatency.Percentile(0.5);
  fig.runP99Ms = runLatency.Percentile(0.99);
  fig.readsPerSecond = o.reads / readSeconds;
  fig.readMedianMs = readLatency.Percentile(0.5);
  fig.readP99Ms = readLatency.Percentile(0.99);
  std::printf("round %d: %d runs in %.2f s: %.0f runs/s, %.0f runs per core-second (%.2f CPU s), latency median %.1f ms,"
              " p99 %.1f ms, %d busy answers sent again; %d reads in %.2f s: %.0f reads/s, median %.2f ms, p99 %.2f ms;"
              " RSS %ld / %ld / %ld kB (start / middle / end); %lld rows, %lld digests: %s\n",
              round, o.runs, runSeconds, fig.runsPerSecond, fig.runsPerCoreSecond, cpu, fig.runMedianMs, fig.runP99Ms,
              fig.busy, o.reads, readSeconds, fig.readsPerSecond, fig.readMedianMs, fig.readP99Ms, fig.rssStart,
              fig.rssMiddle, fig.rssEnd, rows, digests, fig.good ? "nothing lost or doubled" : "FAULTS");
  std::fflush(stdout);
  return fig;
}

// The median of the rounds and their spread (lowest to highest).
void Summary(const char* what, std::vector<Figures>& rounds, double Figures::*field, const char* unit) {
  std::vector<double> v;
  for (const Figures& f : rounds) v.push_back(f.*field);
  std::sort(v.begin(), v.end());
  std::printf("  %-28s median %10.2f %s   (%.2f to %.2f over %zu rounds)\n", what, v[v.size() / 2], unit, v.front(),
              v.back(), v.size());
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  ::signal(SIGPIPE, SIG_IGN);
  fs::create_directories(o.dir);
  const auto t0 = Clock::now();
  const std::vector<std::string> runs = RecordRuns(o);
  std::printf("recorded %d distinct bot runs in %.1f s; the server pinned to %d cores, %d clients, on %s\n", o.runs,
              std::chrono::duration<double>(Clock::now() - t0).count(), o.cores, o.clients,
              o.postgres ? "PostgreSQL" : "SQLite");
  std::vector<Figures> rounds;
  bool good = true;
  for (int r = 1; r <= o.repeat; ++r) {
    rounds.push_back(RunOnce(o, runs, r));
    good = good && rounds.back().good;
  }
  std::printf("over %d rounds:\n", o.repeat);
  Summary("runs verified a second", rounds, &Figures::runsPerSecond, "/s");
  Summary("runs per core-second", rounds, &Figures::runsPerCoreSecond, "/s");
  Summary("run latency, median", rounds, &Figures::runMedianMs, "ms");
  Summary("run latency, 99th pct", rounds, &Figures::runP99Ms, "ms");
  Summary("board reads a second", rounds, &Figures::readsPerSecond, "/s");
  Summary("read latency, median", rounds, &Figures::readMedianMs, "ms");
  Summary("read latency, 99th pct", rounds, &Figures::readP99Ms, "ms");
  return good ? 0 : 1;
}

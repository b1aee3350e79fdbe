/*
 * Gives the tests one private PostgreSQL cluster for the whole process, built on first use. Get()
 * finds the programs and runs Start(), which prepares a folder, runs initdb and then pg_ctl, and
 * sets the port only once the server is up. The destructor reads that port to know whether there
 * is a server to stop. The cluster and the failure text live in function-local statics, and
 * NewDatabase() needs a cluster that Get() returned.
 */
#include "tests/server/postgres_cluster.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <pqxx/pqxx>
#include <vector>

#include "tests/server/server_process.h"

namespace Pellmora::Testing {

namespace {

namespace fs = std::filesystem;

// The newest PostgreSQL's programs, where Debian puts them.
std::string FindBin() {
  std::vector<fs::path> found;
  std::error_code error;
  // With the error code a missing folder gives an empty loop instead of an exception.
  for (const auto& v : fs::directory_iterator("/usr/lib/postgresql", error))
    if (fs::exists(v.path() / "bin" / "initdb") && fs::exists(v.path() / "bin" / "pg_ctl")) found.push_back(v.path() / "bin");
  if (found.empty()) return {};
  // Compared as numbers: 9.6 reads as 9 and comes before 16, where text order would put it last.
  std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
    return std::atoi(a.parent_path().filename().c_str()) < std::atoi(b.parent_path().filename().c_str());
  });
  return found.back().string();
}

// Binding to port 0 lets the kernel choose, and getsockname reads the choice back; 0 means
// failure. The port is free again once the socket closes.
int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) == 0)
    port = ntohs(a.sin_port);
  ::close(s);
  return port;
}

// Runs a PostgreSQL program as uid/gid; its exit status.
int RunAs(uid_t uid, gid_t gid, const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Its chatter is not the test's; its errors are.
    if (int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0) ::dup2(quiet, 1);
    // Groups go first and the user last: after setuid the process is no longer root and could not
    // change its groups.
    if (::getuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(126);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A program ended by a signal has no exit status; 128 still counts as failure for callers that
  // test for 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::unique_ptr<PostgresCluster>& Instance() {
  static std::unique_ptr<PostgresCluster> cluster;
  return cluster;
}

std::string& Reason() {
  static std::string why;
  return why;
}

}  // namespace

PostgresCluster* PostgresCluster::Get() {
  static bool tried = false;
  if (!tried) {
    // Set before the attempt, so a failed setup is not repeated: later calls return null at once.
    tried = true;
    const std::string bin = FindBin();
    if (bin.empty()) {
      Reason() = "PostgreSQL's programs (initdb, pg_ctl under /usr/lib/postgresql) are not installed";
    } else {
      std::unique_ptr<PostgresCluster> c(new PostgresCluster);
      // On failure c keeps the cluster, and its destructor removes the folder at the end of this
      // block.
      if (c->Start(bin, Reason())) Instance() = std::move(c);
    }
  }
  return Instance().get();
}

const std::string& PostgresCluster::Why() { return Reason(); }

bool PostgresCluster::Start(const std::string& b, std::string& why) {
  bin = b;
  uid = ::getuid();
  gid = ::getgid();
  if (uid == 0) {
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) return (why = "the tests run as root and there is no user nobody to run PostgreSQL as", false);
    uid = nobody->pw_uid;
    gid = nobody->pw_gid;
  }
  char folder[] = "/tmp/pellmora-pg-XXXXXX";
  if (!::mkdtemp(folder)) return (why = "no temporary folder", false);
  dir = folder;
  // mkdtemp makes a folder only its owner can enter, so root hands it over before initdb runs as
  // nobody.
  if (::chown(folder, uid, gid) != 0) return (why = "cannot give the temporary folder to PostgreSQL's user", false);
  const std::string data = dir + "/data";
  if (RunAs(uid, gid, {bin + "/initdb", "-D", data, "-A", "trust", "-U", "pellmora", "-E", "UTF8", "--no-sync"}) != 0)
    return (why = "initdb failed", false);
  // A port taken between the look and the start is taken by another: look again, a few times.
  for (int attempt = 0; attempt < 5 && port == 0; ++attempt) {
    const int p = FreePort();
    const std::string options = "-p " + std::to_string(p) + " -k " + dir + " -c listen_addresses=127.0.0.1";
    // -w waits until the server is ready, so status 0 means that connections can be made.
    if (RunAs(uid, gid, {bin + "/pg_ctl", "start", "-D", data, "-w", "-t", "120", "-l", dir + "/log", "-o", options}) == 0)
      port = p;
  }
  if (port == 0) return (why = "pg_ctl could not start the cluster (see " + dir + "/log)", false);
  return true;
}

PostgresCluster::~PostgresCluster() {
  if (port) RunAs(uid, gid, {bin + "/pg_ctl", "stop", "-D", dir + "/data", "-m", "fast", "-w", "-t", "60"});
  std::error_code error;
  fs::remove_all(dir, error);
}

std::string PostgresCluster::NewDatabase() {
  const std::string name = "runs" + std::to_string(::getpid()) + "_" + std::to_string(++databases);
  const std::string base = "postgresql://pellmora@127.0.0.1:" + std::to_string(port) + "/";
  pqxx::connection c(base + "postgres");
  // CREATE DATABASE cannot run inside a transaction block, hence the nontransaction.
  pqxx::nontransaction w(c);
  w.exec("CREATE DATABASE " + w.quote_name(name));
  return base + name;
}

}  // namespace Pellmora::Testing

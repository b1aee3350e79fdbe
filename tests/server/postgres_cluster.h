#pragma once
// A PostgreSQL cluster of the test's own: initdb into a temporary folder as an unprivileged user (nobody,
// when the tests run as root, as initdb will not run as root), started with pg_ctl on a free port of
// 127.0.0.1, and stopped and removed when the test program ends. One database per test.
#include <string>

namespace Pellmora::Testing {

class PostgresCluster {
 public:
  // The cluster, started the first time it is asked for; null with Why() saying why there is none.
  static PostgresCluster* Get();
  static const std::string& Why();
  // A new, empty database: its connection string.
  std::string NewDatabase();

  ~PostgresCluster();

 private:
  PostgresCluster() = default;
  bool Start(const std::string& bin, std::string& why);

  std::string bin, dir;
  int port = 0;
  int databases = 0;
  uid_t uid = 0;
  gid_t gid = 0;
};

}  // namespace Pellmora::Testing

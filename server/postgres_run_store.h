#pragma once
// The runs in a PostgreSQL database (libpqxx): one connection behind a lock, opened again if it drops.
#include <memory>
#include <mutex>
#include <pqxx/connection>

#include "server/run_store.h"

namespace Pellmora {

class PostgresRunStore : public RunStore {
 public:
  explicit PostgresRunStore(std::string connectionString);
  ~PostgresRunStore() override;

  AddedRun Add(const NewRun& run) override;
  std::optional<int64_t> FindDigest(const std::string& digest) override;
  int RankOf(int64_t id, bool daily) override;
  std::vector<BoardRun> Top(const BoardKey& board, int count) override;
  std::optional<std::string> Replay(int64_t id) override;
  bool ClaimName(const std::string& name, const std::optional<std::string>& keyDigest) override;

 private:
  // Runs `work` on the connection, opening it (again) first if need be; StoreError on failure.
  template <class Work>
  auto With(const char* what, Work&& work);
  void Connect();

  std::string connectionString;
  std::mutex lock;
  std::unique_ptr<pqxx::connection> connection;
};

}  // namespace Pellmora

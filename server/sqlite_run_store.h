#pragma once
// The runs in a SQLite file: one connection behind a lock, the write-ahead log synced on every commit,
// so that a run the server has answered for survives a kill or a power cut.
#include <mutex>

#include "server/run_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Pellmora {

class SqliteRunStore : public RunStore {
 public:
  explicit SqliteRunStore(const std::string& path);
  ~SqliteRunStore() override;

  AddedRun Add(const NewRun& run) override;
  std::optional<int64_t> FindDigest(const std::string& digest) override;
  int RankOf(int64_t id, bool daily) override;
  std::vector<BoardRun> Top(const BoardKey& board, int count) override;
  std::optional<std::string> Replay(int64_t id) override;
  bool ClaimName(const std::string& name, const std::optional<std::string>& keyDigest) override;

 private:
  void Exec(const char* sql);
  void BringUpToDate();
  std::optional<int64_t> FindDigestLocked(const std::string& digest);
  sqlite3_stmt* Prepare(const char* sql);
  [[noreturn]] void Fail(const std::string& what) const;

  std::mutex lock;
  sqlite3* db = nullptr;
  sqlite3_stmt* add = nullptr;
  sqlite3_stmt* findDigest = nullptr;
  sqlite3_stmt* rank = nullptr;
  sqlite3_stmt* rankDaily = nullptr;
  sqlite3_stmt* top = nullptr;
  sqlite3_stmt* topDaily = nullptr;
  sqlite3_stmt* replay = nullptr;
  sqlite3_stmt* claimName = nullptr;
  sqlite3_stmt* nameKey = nullptr;
};

}  // namespace Pellmora

#pragma once
// Where the board's runs are kept, each with the replay it was played from. One small interface with two
// keepers: a SQLite file (server/sqlite_run_store.h) and a PostgreSQL database (server/postgres_run_store.h).
// Every call uses prepared statements only; a run is committed before Add returns.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Pellmora {

struct NewRun {
  std::string name;
  int mode = 0;
  int64_t score = 0;
  uint64_t seed = 0;
  uint32_t frames = 0;
  int64_t date = 0;  // seconds since 1970, UTC
  std::string replay;
};

struct BoardRun {
  int rank = 0;
  int64_t id = 0;
  std::string name;
  int64_t score = 0;
  int64_t date = 0;
};

// A store that cannot do what it was asked, with the database's own words.
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class RunStore {
 public:
  virtual ~RunStore() = default;
  // Keeps the run, committed; its id.
  virtual int64_t Add(const NewRun& run) = 0;
  // The run's place on its mode's board: higher scores first, and of equal scores the earlier run.
  virtual int RankOf(int64_t id) = 0;
  // The best `count` runs of a mode, ranked.
  virtual std::vector<BoardRun> Top(int mode, int count) = 0;
  virtual std::optional<std::string> Replay(int64_t id) = 0;
};

// A store for `db`: a postgresql:// or postgres:// connection string, or a SQLite file name; made ready
// (its table created) or StoreError.
std::unique_ptr<RunStore> OpenRunStore(const std::string& db);

}  // namespace Pellmora

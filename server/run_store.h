#pragma once
// Where the board's runs are kept, each with the replay it was played from. One small interface with two
// keepers: a SQLite file (server/sqlite_run_store.h) and a PostgreSQL database (server/postgres_run_store.h).
// Every call uses prepared statements only; a run is committed before Add returns. A file or database an
// older server made is brought up to date as it opens: the day and the digest are added to its runs.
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
  std::optional<int64_t> day;  // the daily course it played (server/daily_run.h), if it is a daily run
  std::string digest;          // of the replay (server/replay_digest.h): no two runs share one
  std::string replay;
};

struct AddedRun {
  int64_t id = 0;
  bool duplicate = false;  // a run with the same digest was there: `id` is that run's, nothing was added
};

// A board: a mode's best of all runs, or of one day's daily runs.
struct BoardKey {
  int mode = 0;
  std::optional<int64_t> day;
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
  // Keeps the run, committed, and gives its id; or, when a run with its digest is kept already (sent
  // since the caller looked), keeps nothing and gives that run's id.
  virtual AddedRun Add(const NewRun& run) = 0;
  // The run kept with this replay digest.
  virtual std::optional<int64_t> FindDigest(const std::string& digest) = 0;
  // The run's place on its mode's board, or with `daily` among its day's runs: higher scores first, and
  // of equal scores the earlier run.
  virtual int RankOf(int64_t id, bool daily) = 0;
  // The best `count` runs of a board, ranked.
  virtual std::vector<BoardRun> Top(const BoardKey& board, int count) = 0;
  virtual std::optional<std::string> Replay(int64_t id) = 0;
  // A name stays with the install that took it first. With the digest of an install's key: the name is
  // taken for that install when nobody has it, and true when it is (now) that install's. Without a key
  // (an older client): true when no install has taken the name.
  virtual bool ClaimName(const std::string& name, const std::optional<std::string>& keyDigest) = 0;
};

// A store for `db`: a postgresql:// or postgres:// connection string, or a SQLite file name; made ready
// (its table created) or StoreError.
std::unique_ptr<RunStore> OpenRunStore(const std::string& db);

}  // namespace Pellmora

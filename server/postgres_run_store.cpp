/*
 * Keeps runs and claimed names in PostgreSQL over one connection, shared by all callers and
 * guarded by one lock. Connect brings the tables up to date and prepares the statements that the
 * other methods call by name. Those methods hand their work to With, which takes the lock,
 * reconnects when needed and turns what goes wrong into StoreError; each opens its own transaction
 * inside, and one that leaves by an exception before commit is rolled back.
 */
#include "server/postgres_run_store.h"

#include <pqxx/pqxx>
#include <vector>

#include "server/daily_run.h"
#include "server/replay_digest.h"

namespace Pellmora {

namespace {

// The table as this server makes it; an older server's gets the day and the digest. Servers that start
// together on one database take turns (the advisory lock), as two CREATE TABLEs at once may clash.
constexpr const char* kSchema =
    "SELECT pg_advisory_xact_lock(7386712);"
    "CREATE TABLE IF NOT EXISTS runs ("
    " id BIGSERIAL PRIMARY KEY, name TEXT NOT NULL, mode INTEGER NOT NULL, score BIGINT NOT NULL,"
    " seed BIGINT NOT NULL, frames BIGINT NOT NULL, created BIGINT NOT NULL, replay BYTEA NOT NULL,"
    " day BIGINT, digest TEXT);"
    "ALTER TABLE runs ADD COLUMN IF NOT EXISTS day BIGINT;"
    "ALTER TABLE runs ADD COLUMN IF NOT EXISTS digest TEXT;"
    "CREATE INDEX IF NOT EXISTS runs_board ON runs (mode, score DESC, id);"
    "CREATE TABLE IF NOT EXISTS names (name TEXT PRIMARY KEY, key TEXT NOT NULL);";
// The unique index allows many NULL digests, so runs kept twice can stay. The "add" statement
// depends on it: PostgreSQL rejects ON CONFLICT (digest) without a matching unique index.
constexpr const char* kIndexes =
    "CREATE UNIQUE INDEX IF NOT EXISTS runs_digest ON runs (digest);"
    "CREATE INDEX IF NOT EXISTS runs_daily ON runs (day, mode, score DESC, id) WHERE day IS NOT NULL;";

// An older server's runs get their day and digest. Of runs it kept twice, the first gets the digest;
// the others keep none and stay on the board as they were.
void BringUpToDate(pqxx::work& w) {
  // Ids are gathered first and the runs then read singly, so one replay at a time is in memory. Id
  // order decides who gets the digest: if runs 4 and 9 hold the same bytes, 4 counts none and
  // takes it, 9 counts one and keeps NULL. Run 9 is visited again on each Connect, with the same
  // result.
  std::vector<int64_t> ids;
  for (const pqxx::row& row : w.exec("SELECT id FROM runs WHERE digest IS NULL ORDER BY id")) ids.push_back(row[0].as<int64_t>());
  for (int64_t id : ids) {
    const pqxx::row run = w.exec_params1("SELECT seed, created, replay FROM runs WHERE id = $1", id);
    const std::string digest = ReplayDigest(pqxx::binarystring(run[2]).str());
    // The day is judged from when the run came in, not from today. BIGINT is signed, so a seed of
    // 2^63 or more is stored as a negative number, and the cast restores it.
    const std::optional<int64_t> day = DailyDayOf(static_cast<uint64_t>(run[0].as<int64_t>()), run[1].as<int64_t>());
    const bool twice = w.exec_params1("SELECT COUNT(*) FROM runs WHERE digest = $1", digest)[0].as<int64_t>() > 0;
    w.exec_params("UPDATE runs SET day = $1, digest = $2 WHERE id = $3", day,
                  twice ? std::optional<std::string>() : std::optional<std::string>(digest), id);
  }
}

}  // namespace

// Connecting here makes a bad address or an unreachable database fail at startup, not on the first
// run.
PostgresRunStore::PostgresRunStore(std::string cs) : connectionString(std::move(cs)) {
  std::lock_guard hold(lock);
  try {
    Connect();
  } catch (const std::exception& e) {
    throw StoreError(std::string("cannot open the PostgreSQL database: ") + e.what());
  }
}

PostgresRunStore::~PostgresRunStore() = default;

// The caller must hold the lock. The member is set only at the very end, so a failure on the way
// leaves it null and the next call through With starts over.
void PostgresRunStore::Connect() {
  connection.reset();
  auto c = std::make_unique<pqxx::connection>(connectionString);
  {
    // One transaction for all of it: the advisory lock taken in kSchema lasts until the commit, so
    // another server starting up waits until the old runs and the indexes are done too.
    pqxx::work w(*c);
    w.exec(kSchema);  // fixed text with no value in it
    BringUpToDate(w);
    w.exec(kIndexes);
    w.commit();
  }
  // Prepared statements belong to the connection, so each new one needs them again, and only after
  // the tables exist. The parameter order here must match the arguments in Add; on a conflict
  // RETURNING gives no row.
  c->prepare("add",
             "INSERT INTO runs (name, mode, score, seed, frames, created, day, digest, replay)"
             " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) ON CONFLICT (digest) DO NOTHING RETURNING id");
  c->prepare("find_digest", "SELECT id FROM runs WHERE digest = $1");
  // One more than the runs ahead, with ties going to the lower id, the same order as "top". With
  // scores 90, 80, 80 under ids 1, 2, 3, run 3 has two ahead and ranks third.
  c->prepare("rank",
             "SELECT COUNT(*) + 1 FROM runs r, runs me WHERE me.id = $1 AND r.mode = me.mode"
             " AND (r.score > me.score OR (r.score = me.score AND r.id < me.id))");
  // NULL equals nothing, so a run with no day would count none ahead and come out first; ask only
  // for runs that have one.
  c->prepare("rank_daily",
             "SELECT COUNT(*) + 1 FROM runs r, runs me WHERE me.id = $1 AND r.mode = me.mode AND r.day = me.day"
             " AND (r.score > me.score OR (r.score = me.score AND r.id < me.id))");
  c->prepare("top", "SELECT id, name, score, created FROM runs WHERE mode = $1 ORDER BY score DESC, id ASC LIMIT $2");
  c->prepare("top_daily",
             "SELECT id, name, score, created FROM runs WHERE mode = $1 AND day = $2 ORDER BY score DESC, id ASC"
             " LIMIT $3");
  c->prepare("replay", "SELECT replay FROM runs WHERE id = $1");
  c->prepare("claim_name", "INSERT INTO names (name, key) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING");
  c->prepare("name_key", "SELECT key FROM names WHERE name = $1");
  connection = std::move(c);
}

// `what` begins the message of each failure. A lost connection is not retried: this call fails,
// and the next one reconnects.
template <class Work>
auto PostgresRunStore::With(const char* what, Work&& work) {
  std::lock_guard hold(lock);
  try {
    if (!connection || !connection->is_open()) Connect();
    return work(*connection);
  } catch (const pqxx::broken_connection& e) {
    connection.reset();  // opened again on the next call
    throw StoreError(std::string(what) + ": the database went away: " + e.what());
  } catch (const StoreError&) {
    throw;
  } catch (const std::exception& e) {
    throw StoreError(std::string(what) + ": " + e.what());
  }
}

AddedRun PostgresRunStore::Add(const NewRun& run) {
  return With("cannot store the run", [&](pqxx::connection& c) {
    pqxx::work w(c);
    const pqxx::binarystring replay(run.replay.data(), run.replay.size());
    const pqxx::result added = w.exec_prepared("add", run.name, run.mode, run.score, static_cast<int64_t>(run.seed),
                                               static_cast<int64_t>(run.frames), run.date, run.day, run.digest, replay);
    // Nothing added: the digest's run is there, committed (a conflict waits for the other's commit).
    const bool duplicate = added.empty();
    // A run that lost to a conflict is answered with the id of the one already kept, which is what
    // the caller reports.
    const int64_t id = (duplicate ? w.exec_prepared1("find_digest", run.digest) : added[0])[0].as<int64_t>();
    w.commit();
    return AddedRun{id, duplicate};
  });
}

std::optional<int64_t> PostgresRunStore::FindDigest(const std::string& digest) {
  return With("cannot look for the replay", [&](pqxx::connection& c) -> std::optional<int64_t> {
    pqxx::read_transaction w(c);
    const pqxx::result rows = w.exec_prepared("find_digest", digest);
    if (rows.empty()) return std::nullopt;
    return rows[0][0].as<int64_t>();
  });
}

int PostgresRunStore::RankOf(int64_t id, bool daily) {
  return With("cannot rank the run", [&](pqxx::connection& c) {
    pqxx::read_transaction w(c);
    return w.exec_prepared1(daily ? "rank_daily" : "rank", id)[0].as<int>();
  });
}

std::vector<BoardRun> PostgresRunStore::Top(const BoardKey& key, int count) {
  return With("cannot read the board", [&](pqxx::connection& c) {
    pqxx::read_transaction w(c);
    std::vector<BoardRun> board;
    const pqxx::result rows = key.day ? w.exec_prepared("top_daily", key.mode, *key.day, count)
                                      : w.exec_prepared("top", key.mode, count);
    for (const pqxx::row& row : rows) {
      BoardRun r;
      // The size before the push, so the first row gets 1; the rows come best first.
      r.rank = static_cast<int>(board.size()) + 1;
      r.id = row[0].as<int64_t>();
      r.name = row[1].as<std::string>();
      r.score = row[2].as<int64_t>();
      r.date = row[3].as<int64_t>();
      board.push_back(std::move(r));
    }
    return board;
  });
}

std::optional<std::string> PostgresRunStore::Replay(int64_t id) {
  return With("cannot read the replay", [&](pqxx::connection& c) -> std::optional<std::string> {
    pqxx::read_transaction w(c);
    pqxx::result rows = w.exec_prepared("replay", id);
    if (rows.empty()) return std::nullopt;
    return pqxx::binarystring(rows[0][0]).str();
  });
}

// With a key, a free name is taken by the insert and a taken one is left as it is; the row read
// back then tells whether the stored key is this player's.
bool PostgresRunStore::ClaimName(const std::string& name, const std::optional<std::string>& keyDigest) {
  return With("cannot take the name", [&](pqxx::connection& c) {
    pqxx::work w(c);
    if (keyDigest) w.exec_prepared("claim_name", name, *keyDigest);  // a conflict waits for the other's commit
    const pqxx::result rows = w.exec_prepared("name_key", name);
    w.commit();
    // No row is left only when no key was given and nobody holds the name: such a player may use
    // it, without claiming it. A held name without a key is refused below.
    if (rows.empty()) return !keyDigest;
    return keyDigest && rows[0][0].as<std::string>() == *keyDigest;
  });
}

}  // namespace Pellmora

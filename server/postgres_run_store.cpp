#include "server/postgres_run_store.h"

#include <pqxx/pqxx>

namespace Pellmora {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS runs ("
    " id BIGSERIAL PRIMARY KEY, name TEXT NOT NULL, mode INTEGER NOT NULL, score BIGINT NOT NULL,"
    " seed BIGINT NOT NULL, frames BIGINT NOT NULL, created BIGINT NOT NULL, replay BYTEA NOT NULL);"
    "CREATE INDEX IF NOT EXISTS runs_board ON runs (mode, score DESC, id);";

}  // namespace

PostgresRunStore::PostgresRunStore(std::string cs) : connectionString(std::move(cs)) {
  std::lock_guard hold(lock);
  try {
    Connect();
  } catch (const std::exception& e) {
    throw StoreError(std::string("cannot open the PostgreSQL database: ") + e.what());
  }
}

PostgresRunStore::~PostgresRunStore() = default;

void PostgresRunStore::Connect() {
  connection.reset();
  auto c = std::make_unique<pqxx::connection>(connectionString);
  {
    pqxx::work w(*c);
    w.exec(kSchema);  // fixed text with no value in it
    w.commit();
  }
  c->prepare("add",
             "INSERT INTO runs (name, mode, score, seed, frames, created, replay) VALUES ($1, $2, $3, $4, $5, $6, $7)"
             " RETURNING id");
  c->prepare("rank",
             "SELECT COUNT(*) + 1 FROM runs r, runs me WHERE me.id = $1 AND r.mode = me.mode"
             " AND (r.score > me.score OR (r.score = me.score AND r.id < me.id))");
  c->prepare("top", "SELECT id, name, score, created FROM runs WHERE mode = $1 ORDER BY score DESC, id ASC LIMIT $2");
  c->prepare("replay", "SELECT replay FROM runs WHERE id = $1");
  connection = std::move(c);
}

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

int64_t PostgresRunStore::Add(const NewRun& run) {
  return With("cannot store the run", [&](pqxx::connection& c) {
    pqxx::work w(c);
    const pqxx::binarystring replay(run.replay.data(), run.replay.size());
    pqxx::row row = w.exec_prepared1("add", run.name, run.mode, run.score, static_cast<int64_t>(run.seed),
                                     static_cast<int64_t>(run.frames), run.date, replay);
    const int64_t id = row[0].as<int64_t>();
    w.commit();
    return id;
  });
}

int PostgresRunStore::RankOf(int64_t id) {
  return With("cannot rank the run", [&](pqxx::connection& c) {
    pqxx::read_transaction w(c);
    return w.exec_prepared1("rank", id)[0].as<int>();
  });
}

std::vector<BoardRun> PostgresRunStore::Top(int mode, int count) {
  return With("cannot read the board", [&](pqxx::connection& c) {
    pqxx::read_transaction w(c);
    std::vector<BoardRun> board;
    for (const pqxx::row& row : w.exec_prepared("top", mode, count)) {
      BoardRun r;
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

}  // namespace Pellmora

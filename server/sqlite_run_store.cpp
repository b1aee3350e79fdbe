#include "server/sqlite_run_store.h"

#include <sqlite3.h>

namespace Pellmora {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS runs ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, mode INTEGER NOT NULL, score INTEGER NOT NULL,"
    " seed INTEGER NOT NULL, frames INTEGER NOT NULL, created INTEGER NOT NULL, replay BLOB NOT NULL);"
    "CREATE INDEX IF NOT EXISTS runs_board ON runs (mode, score DESC, id);";

// Resets a statement when the call is done with it, whichever way it leaves.
struct Reset {
  sqlite3_stmt* s;
  ~Reset() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

}  // namespace

SqliteRunStore::SqliteRunStore(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    db = nullptr;
    throw StoreError("cannot open the SQLite file " + path + ": " + why);
  }
  sqlite3_busy_timeout(db, 5000);
  // Fixed text with no value in it: the one place statements are not prepared one by one.
  char* error = nullptr;
  if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, &error) != SQLITE_OK ||
      sqlite3_exec(db, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string why = error ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    sqlite3_close(db);
    db = nullptr;
    throw StoreError("cannot make the SQLite file " + path + " ready: " + why);
  }
  add = Prepare("INSERT INTO runs (name, mode, score, seed, frames, created, replay) VALUES (?, ?, ?, ?, ?, ?, ?)");
  rank = Prepare(
      "SELECT COUNT(*) + 1 FROM runs r, runs me WHERE me.id = ?1 AND r.mode = me.mode"
      " AND (r.score > me.score OR (r.score = me.score AND r.id < me.id))");
  top = Prepare("SELECT id, name, score, created FROM runs WHERE mode = ? ORDER BY score DESC, id ASC LIMIT ?");
  replay = Prepare("SELECT replay FROM runs WHERE id = ?");
}

SqliteRunStore::~SqliteRunStore() {
  for (sqlite3_stmt* s : {add, rank, top, replay}) sqlite3_finalize(s);
  sqlite3_close(db);
}

sqlite3_stmt* SqliteRunStore::Prepare(const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) Fail("cannot prepare a statement");
  return s;
}

void SqliteRunStore::Fail(const std::string& what) const { throw StoreError(what + ": " + sqlite3_errmsg(db)); }

int64_t SqliteRunStore::Add(const NewRun& run) {
  std::lock_guard hold(lock);
  Reset reset{add};
  sqlite3_bind_text(add, 1, run.name.data(), static_cast<int>(run.name.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(add, 2, run.mode);
  sqlite3_bind_int64(add, 3, run.score);
  sqlite3_bind_int64(add, 4, static_cast<sqlite3_int64>(run.seed));  // the seed's 64 bits as they are
  sqlite3_bind_int64(add, 5, run.frames);
  sqlite3_bind_int64(add, 6, run.date);
  sqlite3_bind_blob(add, 7, run.replay.data(), static_cast<int>(run.replay.size()), SQLITE_TRANSIENT);
  // A single statement is its own transaction: committed once it is done.
  if (sqlite3_step(add) != SQLITE_DONE) Fail("cannot store the run");
  return sqlite3_last_insert_rowid(db);
}

int SqliteRunStore::RankOf(int64_t id) {
  std::lock_guard hold(lock);
  Reset reset{rank};
  sqlite3_bind_int64(rank, 1, id);
  if (sqlite3_step(rank) != SQLITE_ROW) Fail("cannot rank the run");
  return sqlite3_column_int(rank, 0);
}

std::vector<BoardRun> SqliteRunStore::Top(int mode, int count) {
  std::lock_guard hold(lock);
  Reset reset{top};
  sqlite3_bind_int(top, 1, mode);
  sqlite3_bind_int(top, 2, count);
  std::vector<BoardRun> board;
  int step;
  while ((step = sqlite3_step(top)) == SQLITE_ROW) {
    BoardRun r;
    r.rank = static_cast<int>(board.size()) + 1;
    r.id = sqlite3_column_int64(top, 0);
    const unsigned char* name = sqlite3_column_text(top, 1);
    r.name = name ? reinterpret_cast<const char*>(name) : "";
    r.score = sqlite3_column_int64(top, 2);
    r.date = sqlite3_column_int64(top, 3);
    board.push_back(std::move(r));
  }
  if (step != SQLITE_DONE) Fail("cannot read the board");
  return board;
}

std::optional<std::string> SqliteRunStore::Replay(int64_t id) {
  std::lock_guard hold(lock);
  Reset reset{replay};
  sqlite3_bind_int64(replay, 1, id);
  const int step = sqlite3_step(replay);
  if (step == SQLITE_DONE) return std::nullopt;
  if (step != SQLITE_ROW) Fail("cannot read the replay");
  const void* bytes = sqlite3_column_blob(replay, 0);
  const int size = sqlite3_column_bytes(replay, 0);
  return std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

}  // namespace Pellmora

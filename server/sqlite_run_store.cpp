/*
 * Keeps runs, their replays and claimed names in one SQLite file, through statements prepared once
 * and then reused. The constructor's order matters: tables first, then the columns an older file
 * lacks, then the indexes on those columns, and last the statements that name them. A later call
 * takes the lock, binds, steps, and copies its result out before the statement is reset. The
 * digest is what makes two submissions the same run: a second one stores nothing and gets the
 * first one's id. Failures leave as StoreError with SQLite's own message.
 */
#include "server/sqlite_run_store.h"

#include <sqlite3.h>

#include <vector>

#include "server/daily_run.h"
#include "server/replay_digest.h"

namespace Pellmora {

namespace {

// The table as this server makes it. An older server's has no day and no digest: they are added.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS runs ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, mode INTEGER NOT NULL, score INTEGER NOT NULL,"
    " seed INTEGER NOT NULL, frames INTEGER NOT NULL, created INTEGER NOT NULL, replay BLOB NOT NULL,"
    " day INTEGER, digest TEXT);"
    "CREATE INDEX IF NOT EXISTS runs_board ON runs (mode, score DESC, id);"
    "CREATE TABLE IF NOT EXISTS names (name TEXT PRIMARY KEY, key TEXT NOT NULL);";
// Apart from kSchema because both name columns that an older table has only after BringUpToDate.
// The statement `add` cannot be prepared without runs_digest: its ON CONFLICT (digest) needs a
// unique index. SQLite lets such an index hold many NULLs, so runs without a digest do not
// collide.
constexpr const char* kIndexes =
    "CREATE UNIQUE INDEX IF NOT EXISTS runs_digest ON runs (digest);"
    "CREATE INDEX IF NOT EXISTS runs_daily ON runs (day, mode, score DESC, id) WHERE day IS NOT NULL;";

// Resets a statement when the call is done with it, whichever way it leaves.
struct Reset {
  sqlite3_stmt* s;
  // Resetting alone would keep the bound values. The guards stand after the lock in each method,
  // so they are destroyed first and the statement is reset while the lock is still held.
  ~Reset() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

// Finalizes a statement used once.
struct Once {
  sqlite3_stmt* s = nullptr;
  ~Once() { sqlite3_finalize(s); }
};

}  // namespace

SqliteRunStore::SqliteRunStore(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still gives a handle, which holds the message and has to be closed; it
    // is null only when there was no memory for one. The text is copied before the close.
    const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    db = nullptr;
    throw StoreError("cannot open the SQLite file " + path + ": " + why);
  }
  // Set before the first statement, so that the setup below also waits up to five seconds for
  // another connection's lock instead of failing at once.
  sqlite3_busy_timeout(db, 5000);
  try {
    // Fixed text with no value in it: the one place statements are not prepared one by one.
    Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    Exec(kSchema);
    BringUpToDate();
    Exec(kIndexes);
  } catch (const StoreError& e) {
    // A constructor that throws gets no destructor call, so the connection is closed here.
    sqlite3_close(db);
    db = nullptr;
    throw StoreError("cannot make the SQLite file " + path + " ready: " + e.what());
  }
  add = Prepare(
      "INSERT INTO runs (name, mode, score, seed, frames, created, day, digest, replay) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"
      " ON CONFLICT (digest) DO NOTHING");
  findDigest = Prepare("SELECT id FROM runs WHERE digest = ?");
  // One plus the runs ahead in the same mode: a higher score, or the same score and a lower id.
  // With 50 (id 1), 40 (id 2) and 40 (id 5), run 5 has two ahead and ranks 3. An id that is not in
  // the table joins nothing and gives 1 as well.
  rank = Prepare(
      "SELECT COUNT(*) + 1 FROM runs r, runs me WHERE me.id = ?1 AND r.mode = me.mode"
      " AND (r.score > me.score OR (r.score = me.score AND r.id < me.id))");
  // A run with no day also gets 1 here, since NULL equals nothing in SQL.
  rankDaily = Prepare(
      "SELECT COUNT(*) + 1 FROM runs r, runs me WHERE me.id = ?1 AND r.mode = me.mode AND r.day = me.day"
      " AND (r.score > me.score OR (r.score = me.score AND r.id < me.id))");
  top = Prepare("SELECT id, name, score, created FROM runs WHERE mode = ? ORDER BY score DESC, id ASC LIMIT ?");
  topDaily = Prepare(
      "SELECT id, name, score, created FROM runs WHERE mode = ? AND day = ? ORDER BY score DESC, id ASC LIMIT ?");
  replay = Prepare("SELECT replay FROM runs WHERE id = ?");
  claimName = Prepare("INSERT INTO names (name, key) VALUES (?, ?) ON CONFLICT (name) DO NOTHING");
  nameKey = Prepare("SELECT key FROM names WHERE name = ?");
}

SqliteRunStore::~SqliteRunStore() {
  // Statements go before the connection: sqlite3_close refuses to close one that still has any.
  for (sqlite3_stmt* s : {add, findDigest, rank, rankDaily, top, topDaily, replay, claimName, nameKey}) sqlite3_finalize(s);
  sqlite3_close(db);
}

void SqliteRunStore::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return;
  const std::string why = error ? error : sqlite3_errmsg(db);
  sqlite3_free(error);
  throw StoreError(why);
}

// An older server's file: its table gets the day and digest columns, and its runs their values, in one
// transaction. Of runs an older server kept twice, the first gets the digest; the others keep none and
// stay on the board as they were.
void SqliteRunStore::BringUpToDate() {
  // Takes the write lock at once, so two servers starting on one file cannot both find a column
  // missing and both add it. It stands before the try: if it fails there is nothing to roll back.
  Exec("BEGIN IMMEDIATE");
  try {
    for (const char* column : {"day", "digest"}) {
      Once has{Prepare("SELECT COUNT(*) FROM pragma_table_info('runs') WHERE name = ?")};
      sqlite3_bind_text(has.s, 1, column, -1, SQLITE_STATIC);
      if (sqlite3_step(has.s) != SQLITE_ROW) Fail("cannot read the table's columns");
      if (sqlite3_column_int(has.s, 0) == 0)
        Exec(column == std::string("day") ? "ALTER TABLE runs ADD COLUMN day INTEGER"
                                          : "ALTER TABLE runs ADD COLUMN digest TEXT");
    }
    // The ids first: the runs are changed one by one while none is being read.
    std::vector<int64_t> ids;
    {
      // In id order, so the earliest of equal replays is the one to get the digest. Later copies
      // keep NULL, so they are picked up again at the next start and end the same way.
      Once old{Prepare("SELECT id FROM runs WHERE digest IS NULL ORDER BY id")};
      while (sqlite3_step(old.s) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(old.s, 0));
    }
    Once get{Prepare("SELECT seed, created, replay FROM runs WHERE id = ?")};
    Once seen{Prepare("SELECT COUNT(*) FROM runs WHERE digest = ?")};
    Once set{Prepare("UPDATE runs SET day = ?, digest = ? WHERE id = ?")};
    for (int64_t id : ids) {
      sqlite3_bind_int64(get.s, 1, id);
      if (sqlite3_step(get.s) != SQLITE_ROW) Fail("cannot read a run");
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(get.s, 2));
      // Worked out before the reset below, which ends the life of the blob's pointer.
      const std::string digest =
          ReplayDigest(std::string_view(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(get.s, 2))));
      const std::optional<int64_t> day =
          DailyDayOf(static_cast<uint64_t>(sqlite3_column_int64(get.s, 0)), sqlite3_column_int64(get.s, 1));
      sqlite3_reset(get.s);
      sqlite3_bind_text(seen.s, 1, digest.data(), static_cast<int>(digest.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(seen.s) != SQLITE_ROW) Fail("cannot look for a digest");
      // If runs 3 and 7 hold the same replay, run 3 counts 0 and takes the digest; run 7 then
      // counts 1 and gets NULL, as the unique index made afterwards requires.
      const bool twice = sqlite3_column_int(seen.s, 0) > 0;
      sqlite3_reset(seen.s);
      day ? sqlite3_bind_int64(set.s, 1, *day) : sqlite3_bind_null(set.s, 1);
      twice ? sqlite3_bind_null(set.s, 2)
            : sqlite3_bind_text(set.s, 2, digest.data(), static_cast<int>(digest.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(set.s, 3, id);
      if (sqlite3_step(set.s) != SQLITE_DONE) Fail("cannot bring a run up to date");
      sqlite3_reset(set.s);
    }
    Exec("COMMIT");
  } catch (const StoreError&) {
    // Not through Exec, which could throw and hide the first error. The statements of the try
    // block are already finalized by now.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

sqlite3_stmt* SqliteRunStore::Prepare(const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) Fail("cannot prepare a statement");
  return s;
}

// Reads the connection's latest error, so it must come before any other call on the connection.
void SqliteRunStore::Fail(const std::string& what) const { throw StoreError(what + ": " + sqlite3_errmsg(db)); }

// The caller holds the lock. The mutex is not recursive, so Add has to come here and not to
// FindDigest.
std::optional<int64_t> SqliteRunStore::FindDigestLocked(const std::string& digest) {
  Reset reset{findDigest};
  sqlite3_bind_text(findDigest, 1, digest.data(), static_cast<int>(digest.size()), SQLITE_TRANSIENT);
  const int step = sqlite3_step(findDigest);
  if (step == SQLITE_DONE) return std::nullopt;
  if (step != SQLITE_ROW) Fail("cannot look for the replay");
  return sqlite3_column_int64(findDigest, 0);
}

AddedRun SqliteRunStore::Add(const NewRun& run) {
  std::lock_guard hold(lock);
  Reset reset{add};
  sqlite3_bind_text(add, 1, run.name.data(), static_cast<int>(run.name.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(add, 2, run.mode);
  sqlite3_bind_int64(add, 3, run.score);
  sqlite3_bind_int64(add, 4, static_cast<sqlite3_int64>(run.seed));  // the seed's 64 bits as they are
  sqlite3_bind_int64(add, 5, run.frames);
  sqlite3_bind_int64(add, 6, run.date);
  run.day ? sqlite3_bind_int64(add, 7, *run.day) : sqlite3_bind_null(add, 7);
  sqlite3_bind_text(add, 8, run.digest.data(), static_cast<int>(run.digest.size()), SQLITE_TRANSIENT);
  sqlite3_bind_blob(add, 9, run.replay.data(), static_cast<int>(run.replay.size()), SQLITE_TRANSIENT);
  // A single statement is its own transaction: committed once it is done.
  if (sqlite3_step(add) != SQLITE_DONE) Fail("cannot store the run");
  // A digest already there makes the insert change 0 rows without an error. The last rowid would
  // then still be that of an earlier insert, so it is used only when a row went in.
  if (sqlite3_changes(db) == 1) return {sqlite3_last_insert_rowid(db), false};
  // Under the same lock: the run whose digest it is cannot have gone in between.
  const std::optional<int64_t> first = FindDigestLocked(run.digest);
  if (!first) Fail("the run was neither stored nor there already");
  return {*first, true};
}

std::optional<int64_t> SqliteRunStore::FindDigest(const std::string& digest) {
  std::lock_guard hold(lock);
  return FindDigestLocked(digest);
}

int SqliteRunStore::RankOf(int64_t id, bool daily) {
  std::lock_guard hold(lock);
  sqlite3_stmt* s = daily ? rankDaily : rank;
  Reset reset{s};
  sqlite3_bind_int64(s, 1, id);
  if (sqlite3_step(s) != SQLITE_ROW) Fail("cannot rank the run");
  return sqlite3_column_int(s, 0);
}

std::vector<BoardRun> SqliteRunStore::Top(const BoardKey& board, int count) {
  std::lock_guard hold(lock);
  sqlite3_stmt* s = board.day ? topDaily : top;
  Reset reset{s};
  // The count's place depends on the board: parameter 2 without a day, 3 with one.
  int at = 1;
  sqlite3_bind_int(s, at++, board.mode);
  if (board.day) sqlite3_bind_int64(s, at++, *board.day);
  sqlite3_bind_int(s, at, count);
  std::vector<BoardRun> runs;
  int step;
  while ((step = sqlite3_step(s)) == SQLITE_ROW) {
    BoardRun r;
    // The query sorts as the rank statements compare, so a run's place here agrees with RankOf.
    r.rank = static_cast<int>(runs.size()) + 1;
    r.id = sqlite3_column_int64(s, 0);
    const unsigned char* name = sqlite3_column_text(s, 1);
    r.name = name ? reinterpret_cast<const char*>(name) : "";
    r.score = sqlite3_column_int64(s, 2);
    r.date = sqlite3_column_int64(s, 3);
    runs.push_back(std::move(r));
  }
  // The loop also ends on an error; without this check a read that broke off would pass for a
  // short board.
  if (step != SQLITE_DONE) Fail("cannot read the board");
  return runs;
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

// With a key, takes the name if it is free, then tells whether the stored key is this one. Once K1
// holds a name, K1 gets true again, K2 false, and a call without a key false. Without a key
// nothing is stored, and the answer is true only while the name is unclaimed.
bool SqliteRunStore::ClaimName(const std::string& name, const std::optional<std::string>& keyDigest) {
  std::lock_guard hold(lock);
  if (keyDigest) {
    Reset reset{claimName};
    sqlite3_bind_text(claimName, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(claimName, 2, keyDigest->data(), static_cast<int>(keyDigest->size()), SQLITE_TRANSIENT);
    if (sqlite3_step(claimName) != SQLITE_DONE) Fail("cannot take the name");
  }
  Reset reset{nameKey};
  sqlite3_bind_text(nameKey, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
  const int step = sqlite3_step(nameKey);
  if (step == SQLITE_DONE) return !keyDigest;
  if (step != SQLITE_ROW) Fail("cannot look for the name");
  const unsigned char* owner = sqlite3_column_text(nameKey, 0);
  return keyDigest && owner && *keyDigest == reinterpret_cast<const char*>(owner);
}

}  // namespace Pellmora

/*
 * Picks the store by how db begins: a PostgreSQL address opens that store, any other text goes to
 * SQLite.
 */
#include "server/postgres_run_store.h"
#include "server/run_store.h"
#include "server/sqlite_run_store.h"

namespace Pellmora {

std::unique_ptr<RunStore> OpenRunStore(const std::string& db) {
  if (db.starts_with("postgresql://") || db.starts_with("postgres://")) return std::make_unique<PostgresRunStore>(db);
  return std::make_unique<SqliteRunStore>(db);
}

}  // namespace Pellmora

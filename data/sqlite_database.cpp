#include "data/sqlite_database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "data/data_error.h"

namespace zortf {

namespace {

// The most statements a connection keeps: a batch runs a handful of queries per document.
constexpr size_t kKeptStatements = 16;

}  // namespace

void StopSQLiteMemoryCount() { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); }

void TSQLiteDatabase::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

TSQLiteDatabase::TSQLiteDatabase(const String& fileName) : fileName_(fileName) {
  auto fail = [&](const std::string& reason) -> void {
    throw EDataSourceError(u"cannot open database " + fileName + u": " + Utf8ToString(reason));
  };
  std::string name = StringToUtf8(fileName);
  // SQLite would take a missing file for an empty database; say what is wrong instead.
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) fail(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) fail(std::strerror(EISDIR));
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) fail("it is a device, not a file");
  if (!S_ISREG(st.st_mode)) fail("it is not a regular file");
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  db_.reset(db);
  if (rc != SQLITE_OK) fail(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  // A file that is not a database opens; the first read of the schema tells.
  if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
    fail(sqlite3_errmsg(db));
}

TSQLiteDatabase::~TSQLiteDatabase() {
  for (const TKept& k : kept_) sqlite3_finalize(k.stmt);
}

sqlite3_stmt* TSQLiteDatabase::TakeKept(std::string_view sql) {
  const std::lock_guard lock(keptMutex_);
  for (auto k = kept_.begin(); k != kept_.end(); ++k) {
    if (k->sql != sql) continue;
    sqlite3_stmt* stmt = k->stmt;
    kept_.erase(k);
    return stmt;
  }
  return nullptr;
}

void TSQLiteDatabase::Keep(std::string_view sql, sqlite3_stmt* stmt) {
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  const std::lock_guard lock(keptMutex_);
  bool taken = kept_.size() >= kKeptStatements;
  for (const TKept& k : kept_) taken = taken || k.sql == sql;
  if (taken) {
    sqlite3_finalize(stmt);
    return;
  }
  kept_.push_back({std::string(sql), stmt});
}

TSQLiteRead::TSQLiteRead(TSQLiteDatabase& db) {
  if (sqlite3_get_autocommit(db.Handle()) && sqlite3_exec(db.Handle(), "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK)
    db_ = db.Handle();
}

TSQLiteRead::~TSQLiteRead() {
  if (db_ && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace zortf

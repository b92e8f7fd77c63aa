// An SQLite database file opened for reading: the connection that queries run on.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ustring.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zortf {

// Tells SQLite to keep no count of the memory it takes: the count is a process-wide lock taken
// on every allocation, which threads that query databases of their own contend for. Has effect
// only before SQLite's first use in the process, and must be called while no other thread uses
// SQLite (as a program starts); later calls change nothing.
void StopSQLiteMemoryCount();

class TSQLiteDatabase {
 public:
  // Opens an existing database file read-only; a report never changes its data. Raises
  // EDataSourceError "cannot open database <file>: <reason>" when the file is missing or is not
  // an SQLite database.
  explicit TSQLiteDatabase(const String& fileName);
  ~TSQLiteDatabase();
  TSQLiteDatabase(const TSQLiteDatabase&) = delete;
  TSQLiteDatabase& operator=(const TSQLiteDatabase&) = delete;

  sqlite3* Handle() const { return db_.get(); }
  const String& FileName() const { return fileName_; }

  // A statement of exactly the SQL text `sql` that was prepared on this connection before and
  // handed back with Keep, reset and with no parameter bound; nullptr when none is kept. The
  // caller owns it.
  sqlite3_stmt* TakeKept(std::string_view sql);
  // Keeps `stmt`, prepared from `sql` on this connection, for the next TakeKept of that text, so
  // that a query run again (one per document of a batch) is not parsed and planned again. The
  // statement is reset and its parameters cleared; one already kept for the text, or one beyond
  // the few kept, is finalized instead. Both may be called from several threads, as queries may
  // run on one connection from several.
  void Keep(std::string_view sql, sqlite3_stmt* stmt);

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  struct TKept {
    std::string sql;
    sqlite3_stmt* stmt;
  };
  String fileName_;
  std::unique_ptr<sqlite3, Closer> db_;
  std::mutex keptMutex_;
  std::vector<TKept> kept_;  // finalized before the connection closes
};

// One read of the database for several queries, from the first row any of them reads until this
// object is destroyed: they see the same data, and the file is locked and checked for a journal
// once rather than once per query. Nothing when `db` is inside a transaction already. For a
// connection that one thread uses; the queries end (their datasets are destroyed) before it.
class TSQLiteRead {
 public:
  explicit TSQLiteRead(TSQLiteDatabase& db);
  ~TSQLiteRead();
  TSQLiteRead(const TSQLiteRead&) = delete;
  TSQLiteRead& operator=(const TSQLiteRead&) = delete;

 private:
  sqlite3* db_ = nullptr;  // when this object began the transaction
};

}  // namespace zortf

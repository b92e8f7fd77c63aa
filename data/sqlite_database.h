// An SQLite database file opened for reading: the connection that queries run on.
#pragma once

#include <memory>

#include "platform/ustring.h"

struct sqlite3;

namespace zortf {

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

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  String fileName_;
  std::unique_ptr<sqlite3, Closer> db_;
};

}  // namespace zortf

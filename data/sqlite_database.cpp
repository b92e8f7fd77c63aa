#include "data/sqlite_database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "data/data_error.h"

namespace zortf {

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

TSQLiteDatabase::~TSQLiteDatabase() = default;

}  // namespace zortf

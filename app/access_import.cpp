// The Access copy through mdbtools (libmdb): each user table is read row by row into an SQLite
// database in memory, whose bytes are then handed out.
#include "app/access_import.h"

#include <mdbtools.h>
#include <sqlite3.h>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <vector>

#include "data/data_error.h"

namespace zortf {

namespace {

struct MdbCloser {
  void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableFreer {
  void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct Finalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
struct CFree {
  void operator()(void* p) const { std::free(p); }
};

// Memo values longer than the bound buffer would be cut; Access keeps at most 64 K characters of
// typed text, four bytes each at most in UTF-8.
constexpr size_t kBindSize = 256 * 1024;

const char* DeclaredType(int mdbType) {
  switch (mdbType) {
    case MDB_BOOL: return "BOOLEAN";
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT: return "INTEGER";
    case MDB_MONEY:
    case MDB_NUMERIC: return "NUMERIC";
    case MDB_FLOAT:
    case MDB_DOUBLE: return "REAL";
    case MDB_DATETIME: return "DATETIME";
    case MDB_OLE:
    case MDB_BINARY: return "BLOB";
    default: return "TEXT";
  }
}

// An SQL identifier in double quotes; the names come from the file, so they are quoted, never
// pasted.
std::string Quoted(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

class Copy {
 public:
  Copy(const String& fileName, MdbHandle* mdb, sqlite3* db) : fileName_(fileName), mdb_(mdb), db_(db) {}

  [[noreturn]] void Fail(const String& reason) const {
    throw EDataSourceError(u"cannot open Access database " + fileName_ + u": " + reason);
  }

  void Exec(const std::string& sql) const {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) FailSqlite();
  }

  [[noreturn]] void FailSqlite() const { Fail(Utf8ToString(sqlite3_errmsg(db_))); }

  void Table(MdbCatalogEntry* entry) {
    std::unique_ptr<MdbTableDef, TableFreer> table(mdb_read_table(entry));
    if (!table) Fail(u"cannot read the table " + Utf8ToString(entry->object_name));
    MdbTableDef* t = table.get();
    mdb_read_columns(t);
    mdb_rewind_table(t);

    std::string create = "CREATE TABLE " + Quoted(t->name) + " (";
    std::string insert = "INSERT INTO " + Quoted(t->name) + " VALUES (";
    std::vector<MdbColumn*> columns;
    std::vector<std::vector<char>> buffers(t->num_cols, std::vector<char>(kBindSize));
    std::vector<int> lengths(t->num_cols, 0);
    for (unsigned c = 0; c < t->num_cols; ++c) {
      auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
      columns.push_back(col);
      create += (c ? ", " : "") + Quoted(col->name) + " " + DeclaredType(col->col_type);
      insert += c ? ", ?" : "?";
      mdb_bind_column(t, static_cast<int>(c + 1), buffers[c].data(), &lengths[c]);
    }
    Exec(create + ")");

    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, (insert + ")").c_str(), -1, &raw, nullptr) != SQLITE_OK) FailSqlite();
    std::unique_ptr<sqlite3_stmt, Finalizer> statement(raw);
    while (mdb_fetch_row(t)) {
      for (unsigned c = 0; c < t->num_cols; ++c)
        Bind(raw, static_cast<int>(c + 1), columns[c], buffers[c].data(), lengths[c]);
      if (sqlite3_step(raw) != SQLITE_DONE) FailSqlite();
      sqlite3_reset(raw);
    }
  }

 private:
  void Bind(sqlite3_stmt* s, int i, MdbColumn* col, const char* value, int length) const {
    if (length <= 0) {
      sqlite3_bind_null(s, i);
      return;
    }
    std::string_view text(value, static_cast<size_t>(length));
    switch (col->col_type) {
      case MDB_BOOL:
      case MDB_BYTE:
      case MDB_INT:
      case MDB_LONGINT: {
        int64_t n = 0;
        if (Parse(text, n)) {
          sqlite3_bind_int64(s, i, n);
          return;
        }
        break;
      }
      case MDB_FLOAT: {
        float f = 0;
        if (Parse(text, f)) {
          sqlite3_bind_double(s, i, Widened(f));
          return;
        }
        break;
      }
      case MDB_MONEY:
      case MDB_NUMERIC:
      case MDB_DOUBLE: {
        double d = 0;
        if (Parse(text, d)) {
          sqlite3_bind_double(s, i, d);
          return;
        }
        break;
      }
      case MDB_OLE: {
        size_t size = 0;
        std::unique_ptr<void, CFree> blob(mdb_ole_read_full(mdb_, col, &size));
        if (blob)
          sqlite3_bind_blob64(s, i, blob.get(), size, SQLITE_TRANSIENT);
        else
          sqlite3_bind_null(s, i);
        return;
      }
      case MDB_BINARY:
        sqlite3_bind_blob64(s, i, value, static_cast<sqlite3_uint64>(length), SQLITE_TRANSIENT);
        return;
      default:
        break;
    }
    // Text, and any value that did not read as its type, is kept as written.
    sqlite3_bind_text64(s, i, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }

  template <class T>
  static bool Parse(std::string_view text, T& value) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
  }

  // The double of the shortest decimal text that reads back as f.
  static double Widened(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = f;
    std::from_chars(buf, r.ptr, d);
    return d;
  }

  const String& fileName_;
  MdbHandle* mdb_;
  sqlite3* db_;
};

}  // namespace

bool AccessImportAvailable() { return true; }

std::string CopyAccessDatabase(const String& fileName) {
  std::string name = StringToUtf8(fileName);
  std::unique_ptr<MdbHandle, MdbCloser> mdb(mdb_open(name.c_str(), MDB_NOFLAGS));
  if (!mdb) throw EDataSourceError(u"cannot open Access database " + fileName + u": the file cannot be read");
  mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
  mdb_set_shortdate_fmt(mdb.get(), "%Y-%m-%d");
  mdb_set_bind_size(mdb.get(), kBindSize);

  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<sqlite3, SqliteCloser> db(raw);
  Copy copy(fileName, mdb.get(), raw);
  if (rc != SQLITE_OK) copy.FailSqlite();
  if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) copy.Fail(u"it is not a readable Access database");

  copy.Exec("BEGIN");
  for (unsigned i = 0; i < mdb->num_catalog; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
    if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry)) copy.Table(entry);
  }
  copy.Exec("COMMIT");

  sqlite3_int64 size = 0;
  std::unique_ptr<unsigned char, decltype(&sqlite3_free)> bytes(sqlite3_serialize(raw, "main", &size, 0),
                                                                &sqlite3_free);
  if (!bytes) copy.Fail(u"out of memory");
  return std::string(reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(size));
}

}  // namespace zortf

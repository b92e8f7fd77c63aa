#include "app/database_file.h"

#include <sqlite3.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "app/access_import.h"
#include "data/data_error.h"
#include "platform/files.h"

namespace zortf {

namespace {

// A temporary file that is deleted when the object goes.
class TemporaryFile {
 public:
  TemporaryFile() : name_(CreateUniqueTempFile(u"zoa")) {}
  ~TemporaryFile() { DeleteFile(name_); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const String& Name() const { return name_; }

 private:
  String name_;
};

// An SQLite database that lives in memory, filled with `image` (the bytes of a database file) and
// open for reading only.
std::unique_ptr<TSQLiteDatabase> OpenImage(const std::string& image, const String& fileName) {
  auto fail = [&](const String& reason) {
    throw EDataSourceError(u"cannot open Access database " + fileName + u": " + reason);
  };
  // The connection is opened on an empty file, which is deleted at once, and then given the image.
  std::unique_ptr<TSQLiteDatabase> db;
  {
    TemporaryFile empty;
    db = std::make_unique<TSQLiteDatabase>(empty.Name());
  }
  auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
  if (!bytes) fail(u"out of memory");
  std::memcpy(bytes, image.data(), image.size());
  // SQLite frees the bytes when the connection closes, and also when this call fails.
  auto size = static_cast<sqlite3_int64>(image.size());
  if (sqlite3_deserialize(db->Handle(), "main", bytes, size, size,
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
    fail(Utf8ToString(sqlite3_errmsg(db->Handle())));
  return db;
}

}  // namespace

bool IsAccessFile(const String& fileName) {
  std::ifstream in(StringToUtf8(fileName), std::ios::binary);
  std::array<char, 19> head{};
  if (!in.read(head.data(), head.size())) return false;
  std::string_view signature(head.data() + 4, 15);
  return head[0] == 0 && head[1] == 1 && head[2] == 0 && head[3] == 0 &&
         (signature == "Standard Jet DB" || signature == "Standard ACE DB");
}

std::unique_ptr<TSQLiteDatabase> OpenDatabaseFile(const String& fileName) {
  if (IsAccessFile(fileName)) return OpenImage(CopyAccessDatabase(fileName), fileName);
  return std::make_unique<TSQLiteDatabase>(fileName);
}

}  // namespace zortf

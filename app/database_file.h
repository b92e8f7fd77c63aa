// Opening the database file the application works on: an SQLite file is opened for reading, an
// Access file (.mdb) is copied into an SQLite database held in memory. Queries run on either alike.
#pragma once

#include <memory>

#include "data/sqlite_database.h"
#include "platform/ustring.h"

namespace zortf {

// True when the file begins as an Access (Jet or ACE) database does, whatever its name.
bool IsAccessFile(const String& fileName);

// Opens fileName as an Access database when IsAccessFile says so, else as an SQLite database.
// Raises EDataSourceError "cannot open database <file>: <reason>" or "cannot open Access database
// <file>: <reason>".
std::unique_ptr<TSQLiteDatabase> OpenDatabaseFile(const String& fileName);

}  // namespace zortf

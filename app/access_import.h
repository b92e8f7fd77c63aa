// Copying an Access database (.mdb) into SQLite: every user table with its rows, so that queries
// written for the Access file run unchanged on the copy.
#pragma once

#include <string>

#include "platform/ustring.h"

namespace zortf {

// Whether this build reads Access files (it does when it was built with mdbtools).
bool AccessImportAvailable();

// Reads every user table of the Access file `fileName` and returns the bytes of an SQLite database
// holding them. Column types: Yes/No BOOLEAN, whole numbers INTEGER, Currency and Decimal NUMERIC,
// Single and Double REAL, DateTime DATETIME (text "yyyy-mm-dd hh:nn:ss"), OLE and Binary BLOB,
// everything else TEXT. A Single value is taken as the shortest decimal that names it (0.15, not
// 0.150000006), as the person who typed it meant. Raises EDataSourceError "cannot open Access
// database <file>: <reason>", also in a build without mdbtools.
std::string CopyAccessDatabase(const String& fileName);

}  // namespace zortf

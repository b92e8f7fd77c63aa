// The tables of the Northwind schema that the invoice application reads, and the check that a
// database has them.
#pragma once

#include <array>
#include <string_view>

#include "data/sqlite_database.h"

namespace zortf {

inline constexpr std::array<std::u16string_view, 6> kNorthwindTables{
    u"Customers", u"Orders", u"Order Details", u"Products", u"Shippers", u"Employees"};

// Raises EDataSourceError "<fileName> is not a Northwind database: the table Shippers is missing."
// (or "the tables Customers, Orders and Shippers are missing.") unless db has every table of
// kNorthwindTables (names compare as SQLite compares them, ASCII case ignored).
void RequireNorthwindTables(TSQLiteDatabase& db, const String& fileName);

}  // namespace zortf

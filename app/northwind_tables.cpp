#include "app/northwind_tables.h"

#include <vector>

#include "data/data_error.h"
#include "data/sqlite_query.h"

namespace zortf {

namespace {

// "A", "A and B", "A, B and C".
String Enumeration(const std::vector<String>& names) {
  String out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? u" and " : u", ";
    out += names[i];
  }
  return out;
}

}  // namespace

void RequireNorthwindTables(TSQLiteDatabase& db, const String& fileName) {
  TSQLiteQuery tables(u"tables", db, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view')", {});
  std::vector<String> missing;
  for (auto wanted : kNorthwindTables) {
    bool found = false;
    for (tables.First(); !tables.Eof() && !found; tables.Next())
      found = SameTextAscii(tables.Fields(0)->AsString(), wanted);
    if (!found) missing.emplace_back(wanted);
  }
  if (missing.empty()) return;
  String which = missing.size() == 1 ? u"the table " + missing[0] + u" is missing."
                                     : u"the tables " + Enumeration(missing) + u" are missing.";
  throw EDataSourceError(fileName + u" is not a Northwind database: " + which);
}

}  // namespace zortf

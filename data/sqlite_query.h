// A dataset filled from one SQLite query whose named parameters (:OrderID, @OrderID, $OrderID) are
// bound to values, never written into the SQL text.
#pragma once

#include <string_view>

#include "data/sqlite_statement.h"
#include "platform/mem_dataset.h"

namespace zortf {

class TSQLiteQuery : public TMemDataSet {
 public:
  // Runs `sql` (UTF-8, exactly one statement) on `db` and holds every row it returns. Each
  // parameter the statement names takes the value of the entry in `params` with that name (ASCII
  // case ignored); entries the statement does not name are not used.
  // Field types come from the columns' declared types (FieldTypeOfDeclaredType); a column without
  // one takes the type of all its values: integers only a large integer field, integers and reals
  // a float field, any text a string field, any blob a blob field, nothing but nulls a string
  // field. A column declared integer that holds a real with a fraction becomes a float field, one
  // whose values exceed 32 bits a large integer field. Text becomes UTF-16; NULL stays null.
  // Raises EDataSourceError "query <name>: <what>" (with the line and column of a syntax error,
  // or the row and column of a value that does not fit its field type).
  TSQLiteQuery(String name, TSQLiteDatabase& db, std::string_view sql, const TQueryParams& params);
};

}  // namespace zortf

// A dataset filled from one SQLite query whose named parameters (:OrderID, @OrderID, $OrderID) are
// bound to values, never written into the SQL text; as the detail of a master dataset, filled
// again for each record of the master.
#pragma once

#include <memory>
#include <string_view>

#include "data/master_link.h"
#include "data/sqlite_detail.h"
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

  // The detail of `master`: its parameters that name a field of the master are bound to the
  // master's current record (TMasterParams), and it holds the rows for that record, read again
  // each time the master moves to other values, with the statement prepared once. A column whose
  // values decide its type takes the type of its values for every record the master holds now.
  // `db` and `master` must outlive the query. Raises EDataSourceError as above, and when no
  // parameter names a field of the master.
  TSQLiteQuery(String name, TSQLiteDatabase& db, std::string_view sql, const TQueryParams& params, TDataSet& master);
  ~TSQLiteQuery() override;

 private:
  void MasterMoved();

  std::unique_ptr<TSQLiteStatement> statement_;  // a detail's; none for a query read once
  std::unique_ptr<TMasterParams> binding_;
  std::vector<TQueryParamValue> bound_;  // the master's values that the rows held are for
  bool fetched_ = false;
  std::unique_ptr<TMasterLink> link_;
};

}  // namespace zortf

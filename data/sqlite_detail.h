// What the loaded and the streamed query share when they are the detail of a master dataset: the
// parameters bound to the master's current record, and the field types settled over the rows of
// every master record.
#pragma once

#include <vector>

#include "data/sqlite_statement.h"

namespace zortf {

// The parameters of a detail query: each parameter that names a field of the master (ASCII case
// ignored) takes that field's value at the master's current record; the others come from `params`.
class TMasterParams {
 public:
  // Raises EDataSourceError "query <name>: none of its parameters names a field of <master>" when
  // no parameter of `statement` names a field of `master`.
  TMasterParams(const TSQLiteStatement& statement, TDataSet& master, const TQueryParams& params);

  // Every field of the master at its current record, then `params`: what the statement is bound
  // with, the master's fields first.
  static TQueryParams AllFields(TDataSet& master, const TQueryParams& params);
  // The master's linked fields at its current record, then the other parameters. Null, integers,
  // reals, texts and blobs bind as they are; true and false as 1 and 0; dates as text
  // "YYYY-MM-DD HH:MM:SS".
  TQueryParams Current() const;
  // The values of the master's linked fields at its current record, to tell whether it moved to
  // other values.
  std::vector<TQueryParamValue> CurrentValues() const;

  // Binds the statement for each record of the master in turn and notes the values of its rows,
  // so that a column whose values decide its type settles on one type whatever record the master
  // is on; then puts the master back on its first record.
  void NoteValuesOfEveryRecord(TSQLiteStatement& statement) const;

 private:
  TDataSet& master_;
  std::vector<int> fields_;  // the master's fields that parameters name
  TQueryParams params_;
};

}  // namespace zortf

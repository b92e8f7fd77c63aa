// The datasets of a run, loaded from the data options of the command line in the order given.
#pragma once

#include <memory>
#include <vector>

#include "cli/command_line.h"
#include "data/sqlite_database.h"
#include "report/zortf.h"

namespace zortf {

class TDataSources {
 public:
  // Opens the database (when a query needs one) and loads every dataset with the parameters of
  // the command line; a streamed query is prepared and positioned on its first row. Raises
  // EDataSourceError for a file, database, query or data that cannot be read.
  explicit TDataSources(const TCommandLine& cl);
  // As above, with the queries running on `db`, which must outlive this object, and `params`
  // bound in place of the command line's.
  TDataSources(const TCommandLine& cl, TSQLiteDatabase& db, const TQueryParams& params);

  // The datasets for the component, in the order they were given; owned by this object.
  TDataSetArray DataSets() const;

 private:
  void Load(const TCommandLine& cl, TSQLiteDatabase* db, const TQueryParams& params);

  std::unique_ptr<TSQLiteDatabase> ownDb_;
  std::vector<std::unique_ptr<TDataSet>> sets_;
};

}  // namespace zortf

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
  // Opens the database (when a query needs one) and loads every dataset. Raises EDataSourceError
  // for a file, database, query or data that cannot be read.
  explicit TDataSources(const TCommandLine& cl);

  // The datasets for the component, in the order they were given; owned by this object.
  TDataSetArray DataSets() const;

 private:
  std::unique_ptr<TSQLiteDatabase> db_;
  std::vector<std::unique_ptr<TDataSet>> sets_;
};

}  // namespace zortf

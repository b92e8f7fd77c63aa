// The datasets of a run, loaded from the data options of the command line in the order given, and
// the details linked to their masters.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "data/sqlite_database.h"
#include "report/zortf.h"

namespace zortf {

// The SQL of the query options, each file read once and kept: a batch runs the same queries for
// every document. A file that cannot be read is tried again the next time it is asked for.
class TQueryTexts {
 public:
  // QuerySql of `source`.
  const std::string& Of(const std::string& source, int64_t maxFileSize);

 private:
  std::map<std::string, std::string> texts_;  // by the option's source
};

class TDataSources {
 public:
  // Opens the database (when a query needs one) and loads every dataset with the parameters of
  // the command line; a streamed query is prepared and positioned on its first row. A detail is
  // loaded after its master and follows it. Raises EDataSourceError for a file, database, query or
  // data that cannot be read, and EUsageError for a master that no dataset has, a linked field
  // that a dataset lacks, a cycle of masters, and a dataset of nested JSON records whose name
  // another dataset has.
  explicit TDataSources(const TCommandLine& cl);
  // As above, with the queries running on `db`, which must outlive this object, `params` bound in
  // place of the command line's, and their SQL taken from `texts`.
  TDataSources(const TCommandLine& cl, TSQLiteDatabase& db, const TQueryParams& params, TQueryTexts& texts);
  // Details before their masters.
  ~TDataSources();

  // The datasets for the component: those of the options in the order they were given, then the
  // details of nested JSON records; owned by this object.
  TDataSetArray DataSets() const;

 private:
  void Load(const TCommandLine& cl, TSQLiteDatabase* db, const TQueryParams& params, TQueryTexts* texts);
  // Loads the dataset of option `d`, whose master, if any, is loaded; the details of nested JSON
  // records go to `nested`.
  std::unique_ptr<TDataSet> LoadOne(const TCommandLine& cl, const TDataOption& d, TSQLiteDatabase*& db,
                                    const TQueryParams& params, TQueryTexts* texts,
                                    std::vector<std::unique_ptr<TDataSet>>& nested);
  TDataSet* Loaded(const String& name) const;
  [[noreturn]] void MastersMissing(const TCommandLine& cl, const std::vector<bool>& done) const;

  std::unique_ptr<TSQLiteDatabase> ownDb_;
  std::vector<std::unique_ptr<TDataSet>> owned_;  // in the order loaded: masters before details
  std::vector<TDataSet*> given_;                  // the options' datasets, in the order given
  std::vector<TDataSet*> nested_;                 // the details of nested JSON records
};

}  // namespace zortf

// The form's database connection: the database in use and the dataset components that run their
// statements on it. Replacing or closing the database closes those datasets first.
#pragma once

#include <memory>
#include <vector>

#include "data/sqlite_database.h"

namespace zortf {

class TSQLDataSet;

class TConnection {
 public:
  TConnection() = default;
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;

  // Closes the datasets and the database used so far, then takes db (from OpenDatabaseFile).
  void Open(std::unique_ptr<TSQLiteDatabase> db);
  // Closes the datasets, the details before their masters, then the database.
  void Close();
  bool Connected() const { return db_ != nullptr; }
  // The database in use; raises EDataSourceError "no database is open" when there is none.
  TSQLiteDatabase& Database() const;

 private:
  friend class TSQLDataSet;
  void AddDataSet(TSQLDataSet& dataSet);
  void RemoveDataSet(TSQLDataSet& dataSet);
  void CloseDataSets();

  std::vector<TSQLDataSet*> dataSets_;  // referenced; each one unregisters when it goes
  std::unique_ptr<TSQLiteDatabase> db_;
};

}  // namespace zortf

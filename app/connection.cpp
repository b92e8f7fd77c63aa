#include "app/connection.h"

#include <algorithm>

#include "app/sql_dataset.h"
#include "data/data_error.h"

namespace zortf {

void TConnection::Open(std::unique_ptr<TSQLiteDatabase> db) {
  Close();
  db_ = std::move(db);
}

void TConnection::Close() {
  CloseDataSets();
  db_.reset();
}

TSQLiteDatabase& TConnection::Database() const {
  if (!db_) throw EDataSourceError(u"no database is open");
  return *db_;
}

void TConnection::AddDataSet(TSQLDataSet& dataSet) { dataSets_.push_back(&dataSet); }

void TConnection::RemoveDataSet(TSQLDataSet& dataSet) { std::erase(dataSets_, &dataSet); }

void TConnection::CloseDataSets() {
  // Details are created after their masters, so the reverse order closes them first.
  for (auto it = dataSets_.rbegin(); it != dataSets_.rend(); ++it) (*it)->Close();
}

}  // namespace zortf

// A dataset component on a connection: a table or a query, written as one SQL statement with named
// parameters. Open runs the statement with the parameters' values and holds its rows; Close lets
// them go. Listeners (the grids' sources, master-detail links) are told after each Open and before
// each Close, so that none of them refers to rows that are gone.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/connection.h"
#include "data/sqlite_query.h"

namespace zortf {

class TSQLDataSet {
 public:
  // The dataset is named `name` (the name a report template uses); `sql` is UTF-8.
  TSQLDataSet(String name, TConnection& connection, std::string sql);
  ~TSQLDataSet();
  TSQLDataSet(const TSQLDataSet&) = delete;
  TSQLDataSet& operator=(const TSQLDataSet&) = delete;

  const String& Name() const { return name_; }
  const std::string& SQL() const { return sql_; }

  // The value bound to the statement's parameter `name` from the next Open on.
  void SetParam(const String& name, TQueryParamValue value);
  // Runs the statement on the connection's database; nothing when the dataset is open already.
  // On failure the dataset stays closed and the error (EDataSourceError) reaches the caller.
  void Open();
  void Close();
  bool Active() const { return dataSet_ != nullptr; }
  // The rows while the dataset is open, else none; owned by this component.
  TDataSet* DataSet() const { return dataSet_.get(); }

  using Listener = std::function<void()>;
  // Returns an id for RemoveListener. A listener must not add or remove listeners of the dataset
  // that calls it.
  int AddListener(Listener afterOpen, Listener beforeClose);
  void RemoveListener(int id);

 private:
  struct ListenerEntry {
    int id;
    Listener afterOpen;
    Listener beforeClose;
  };

  String name_;
  TConnection& connection_;
  std::string sql_;
  TQueryParams params_;
  std::vector<ListenerEntry> listeners_;
  int nextListenerId_ = 1;
  std::unique_ptr<TSQLiteQuery> dataSet_;
};

}  // namespace zortf

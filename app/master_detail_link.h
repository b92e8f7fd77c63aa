// A master-detail link between two dataset components: the detail shows only the records that
// belong to the master's current record. Whenever the master's current record changes, the detail
// is re-opened with the master field's value bound to its parameter of the same name.
#pragma once

#include <optional>

#include "app/sql_dataset.h"

namespace zortf {

class TMasterDetailLink {
 public:
  // Both components are referenced and must outlive the link.
  TMasterDetailLink(TSQLDataSet& master, String masterField, TSQLDataSet& detail);
  ~TMasterDetailLink();
  TMasterDetailLink(const TMasterDetailLink&) = delete;
  TMasterDetailLink& operator=(const TMasterDetailLink&) = delete;

 private:
  void MasterOpened();
  void MasterClosing();
  // Re-opens the detail when the master's current value differs from the one it shows. Errors of
  // the detail's query reach whoever moved the master.
  void Follow();

  TSQLDataSet& master_;
  String field_;
  TSQLDataSet& detail_;
  int listenerId_ = 0;
  TDataSet* observed_ = nullptr;  // the master's rows while it is open
  int observerId_ = 0;
  std::optional<TQueryParamValue> shown_;  // the master value the detail was opened for
};

}  // namespace zortf

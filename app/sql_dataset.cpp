#include "app/sql_dataset.h"

#include <algorithm>

namespace zortf {

TSQLDataSet::TSQLDataSet(String name, TConnection& connection, std::string sql)
    : name_(std::move(name)), connection_(connection), sql_(std::move(sql)) {
  connection_.AddDataSet(*this);
}

// Listeners are not told: they may be gone already when the form that holds both is destroyed.
TSQLDataSet::~TSQLDataSet() { connection_.RemoveDataSet(*this); }

void TSQLDataSet::SetParam(const String& name, TQueryParamValue value) {
  for (auto& p : params_)
    if (SameTextAscii(p.name, name)) {
      p.value = std::move(value);
      return;
    }
  params_.push_back(TQueryParam{name, std::move(value)});
}

void TSQLDataSet::Open() {
  if (dataSet_) return;
  dataSet_ = std::make_unique<TSQLiteQuery>(name_, connection_.Database(), sql_, params_);
  for (const auto& l : listeners_)
    if (l.afterOpen) l.afterOpen();
}

void TSQLDataSet::Close() {
  if (!dataSet_) return;
  for (const auto& l : listeners_)
    if (l.beforeClose) l.beforeClose();
  dataSet_.reset();
}

int TSQLDataSet::AddListener(Listener afterOpen, Listener beforeClose) {
  int id = nextListenerId_++;
  listeners_.push_back(ListenerEntry{id, std::move(afterOpen), std::move(beforeClose)});
  return id;
}

void TSQLDataSet::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const ListenerEntry& l) { return l.id == id; });
}

}  // namespace zortf

#include "platform/mem_dataset.h"

#include "platform/exception.h"

namespace zortf {

TMemDataSet::TMemDataSet(String name, std::vector<TColumnDef> columns) {
  SetName(std::move(name));
  for (auto& c : columns) AddFieldDef(std::move(c.name), c.type);
}

void TMemDataSet::AppendRecord(std::vector<TFieldValue> values) {
  if (static_cast<int>(values.size()) != FieldCount())
    throw EDatabaseError(Name() + u": a record needs " + IntToStr(FieldCount()) + u" values, not " +
                         IntToStr(static_cast<int64_t>(values.size())));
  rows_.push_back(std::move(values));
  if (rows_.size() == 1) First();
  DataChanged();
}

void TMemDataSet::EmptyDataSet() {
  rows_.clear();
  First();
}

void TMemDataSet::First() {
  cur_ = 0;
  SetBof(true);
  SetEof(rows_.empty());
  DataChanged();
}

void TMemDataSet::Last() {
  cur_ = rows_.empty() ? 0 : static_cast<int64_t>(rows_.size()) - 1;
  SetEof(true);
  SetBof(rows_.empty());
  DataChanged();
}

void TMemDataSet::Next() {
  SetBof(false);
  if (cur_ + 1 < static_cast<int64_t>(rows_.size())) {
    ++cur_;
    SetEof(false);
  } else {
    SetEof(true);
  }
  DataChanged();
}

void TMemDataSet::Prior() {
  SetEof(false);
  if (cur_ > 0) {
    --cur_;
    SetBof(false);
  } else {
    SetBof(true);
  }
  SetEof(rows_.empty());
  DataChanged();
}

void TMemDataSet::GotoBookmark(const TBookmark& b) {
  if (!BookmarkValid(b)) throw EDatabaseError(Name() + u": Record not found");
  cur_ = b.value;
  SetEof(false);
  SetBof(false);
  DataChanged();
}

bool TMemDataSet::BookmarkValid(const TBookmark& b) const {
  return b.value >= 0 && b.value < static_cast<int64_t>(rows_.size());
}

const TFieldValue& TMemDataSet::FieldValue(int index) const {
  static const TFieldValue kNull;
  if (rows_.empty() || index < 0 || index >= FieldCount()) return kNull;
  return rows_[static_cast<size_t>(cur_)][static_cast<size_t>(index)];
}

}  // namespace zortf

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
  // A field defined after the first records holds null in them.
  while (columns_.size() < values.size()) columns_.emplace_back(static_cast<size_t>(count_));
  for (size_t i = 0; i < values.size(); ++i) columns_[i].push_back(std::move(values[i]));
  if (++count_ == 1) First();
  DataChanged();
}

void TMemDataSet::SetRecords(std::vector<TFieldValues> columns, int64_t count) {
  if (static_cast<int>(columns.size()) != FieldCount())
    throw EDatabaseError(Name() + u": a record needs " + IntToStr(FieldCount()) + u" values, not " +
                         IntToStr(static_cast<int64_t>(columns.size())));
  for (const TFieldValues& c : columns)
    if (static_cast<int64_t>(c.size()) != count)
      throw EDatabaseError(Name() + u": a field has " + IntToStr(static_cast<int64_t>(c.size())) +
                           u" values for " + IntToStr(count) + u" records");
  columns_ = std::move(columns);
  count_ = count;
  First();
}

void TMemDataSet::EmptyDataSet() {
  columns_.clear();
  count_ = 0;
  First();
}

void TMemDataSet::First() {
  cur_ = 0;
  SetBof(true);
  SetEof(count_ == 0);
  DataChanged();
}

void TMemDataSet::Last() {
  cur_ = count_ == 0 ? 0 : count_ - 1;
  SetEof(true);
  SetBof(count_ == 0);
  DataChanged();
}

void TMemDataSet::Next() {
  SetBof(false);
  if (cur_ + 1 < count_) {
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
  SetEof(count_ == 0);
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
  return b.value >= 0 && b.value < count_;
}

const TFieldValue& TMemDataSet::FieldValue(int index) const {
  static const TFieldValue kNull;
  if (count_ == 0 || index < 0 || index >= FieldCount() || static_cast<size_t>(index) >= columns_.size()) return kNull;
  return columns_[static_cast<size_t>(index)][static_cast<size_t>(cur_)];
}

}  // namespace zortf

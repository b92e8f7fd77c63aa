#include "platform/mem_dataset.h"

#include "platform/exception.h"

namespace zortf {

namespace {

const TFieldValue kNullValue;

}  // namespace

const TFieldValue TPackedValues::kBooleans[3] = {TFieldValue{}, TFieldValue{std::in_place_type<bool>, false},
                                                 TFieldValue{std::in_place_type<bool>, true}};

void TPackedValues::SetType(Type t) {
  type_ = t;
  if (t == Type::kText && table_.empty()) table_.emplace_back();
  resize(size_);
}

void TPackedValues::resize(size_t n) {
  if (n < size_) return;
  size_ = n;
  switch (type_) {
    case Type::kInteger:
    case Type::kFloat:
      numbers_.Reach(n);
      present_.Reach((n + 63) / 64);
      break;
    case Type::kBoolean: bytes_.Reach(n); break;
    case Type::kText: texts_.Reach(n); break;
    case Type::kNull: break;
  }
}

void TPackedValues::Shrink() {
  numbers_.Shrink();
  present_.Shrink();
  bytes_.Shrink();
  texts_.Shrink();
}

uint32_t TPackedValues::AddText(String text) {
  if (table_.empty()) table_.emplace_back();
  table_.emplace_back(std::move(text));
  return static_cast<uint32_t>(table_.size() - 1);
}

void TPackedValues::IntegersToFloats() {
  if (type_ == Type::kInteger)
    for (size_t i = 0; i < numbers_.size(); ++i)
      numbers_[i] = std::bit_cast<uint64_t>(static_cast<double>(std::bit_cast<int64_t>(numbers_[i])));
  type_ = Type::kFloat;
  resize(size_);
}

TMemDataSet::TMemDataSet(String name, std::vector<TColumnDef> columns) {
  SetName(std::move(name));
  for (auto& c : columns) AddFieldDef(std::move(c.name), c.type);
}

void TMemDataSet::AppendRecord(std::vector<TFieldValue> values) {
  if (static_cast<int>(values.size()) != FieldCount())
    throw EDatabaseError(Name() + u": a record needs " + IntToStr(FieldCount()) + u" values, not " +
                         IntToStr(static_cast<int64_t>(values.size())));
  Unpack();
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
  packed_.clear();
  scratch_.clear();
  count_ = count;
  First();
}

void TMemDataSet::SetRecords(std::vector<TPackedValues> columns, int64_t count) {
  if (static_cast<int>(columns.size()) != FieldCount())
    throw EDatabaseError(Name() + u": a record needs " + IntToStr(FieldCount()) + u" values, not " +
                         IntToStr(static_cast<int64_t>(columns.size())));
  for (const TPackedValues& c : columns)
    if (static_cast<int64_t>(c.size()) != count)
      throw EDatabaseError(Name() + u": a field has " + IntToStr(static_cast<int64_t>(c.size())) +
                           u" values for " + IntToStr(count) + u" records");
  for (TPackedValues& c : columns) c.Shrink();
  columns_.clear();
  packed_ = std::move(columns);
  scratch_.assign(packed_.size(), TFieldValue{});
  count_ = count;
  First();
}

void TMemDataSet::Unpack() {
  if (packed_.empty()) return;
  std::vector<TFieldValues> columns;
  for (const TPackedValues& p : packed_) {
    TFieldValues& values = columns.emplace_back(static_cast<size_t>(count_));
    TFieldValue scratch;
    for (size_t i = 0; i < values.size(); ++i) values[i] = p.Value(i, scratch);
  }
  columns_ = std::move(columns);
  packed_.clear();
  scratch_.clear();
}

void TMemDataSet::EmptyDataSet() {
  columns_.clear();
  packed_.clear();
  scratch_.clear();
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

// A packed number is given in the field's scratch value: the reference holds the value of the
// record it was read at until the field is read again.
const TFieldValue& TMemDataSet::FieldValue(int index) const {
  const size_t i = static_cast<size_t>(index);  // a negative index is beyond every field
  if (count_ == 0) return kNullValue;
  // Packed values are those of every field.
  if (i < packed_.size()) return packed_[i].Value(static_cast<size_t>(cur_), scratch_[i]);
  if (index < 0 || index >= FieldCount() || i >= columns_.size()) return kNullValue;
  return columns_[i][static_cast<size_t>(cur_)];
}

}  // namespace zortf

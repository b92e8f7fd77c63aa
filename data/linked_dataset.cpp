#include "data/linked_dataset.h"

#include "platform/exception.h"

namespace zortf {

namespace {

// Separates the values of a key of several fields; no text of a field is expected to hold it.
constexpr Char kKeySeparator = u'\x1F';

}  // namespace

TLinkedDataSet::TLinkedDataSet(std::unique_ptr<TDataSet> rows) : rows_(std::move(rows)) {
  SetName(rows_->Name());
  for (int i = 0; i < rows_->FieldCount(); ++i) AddFieldDef(rows_->Fields(i)->FieldName(), rows_->Fields(i)->DataType());
}

TLinkedDataSet::TLinkedDataSet(std::unique_ptr<TDataSet> rows, TDataSet& master, const std::vector<TLinkField>& fields)
    : TLinkedDataSet(std::move(rows)) {
  for (const TLinkField& f : fields) {
    detailFields_.push_back(rows_->FieldByName(f.detail)->Index());
    masterFields_.push_back(master.FieldByName(f.master)->Index());
  }
  for (rows_->First(); !rows_->Eof(); rows_->Next()) {
    String key, value;
    bool linked = true;
    for (size_t k = 0; k < detailFields_.size() && linked; ++k) {
      linked = LinkKeyText(rows_->FieldValue(detailFields_[k]), value);
      if (k > 0) key += kKeySeparator;
      key += value;
    }
    if (linked) index_[key].push_back(rows_->GetBookmark().value);
  }
  Follow(master);
}

TLinkedDataSet::TLinkedDataSet(std::unique_ptr<TDataSet> rows, TDataSet& master, const std::vector<int64_t>& parents)
    : TLinkedDataSet(std::move(rows)) {
  int64_t row = 0;
  for (int64_t parent : parents) index_[IntToStr(parent)].push_back(row++);
  Follow(master);
}

TLinkedDataSet::~TLinkedDataSet() = default;

void TLinkedDataSet::Follow(TDataSet& master) {
  link_ = std::make_unique<TMasterLink>(master, [this] { MasterMoved(); });
  MasterMoved();
}

bool TLinkedDataSet::MasterKey(String& key) const {
  TDataSet& master = Master();
  if (master.RecNo() == 0) return false;
  if (masterFields_.empty()) {
    key = IntToStr(master.GetBookmark().value);
    return true;
  }
  String value;
  for (size_t k = 0; k < masterFields_.size(); ++k) {
    if (!LinkKeyText(master.FieldValue(masterFields_[k]), value)) return false;
    if (k > 0) key += kKeySeparator;
    key += value;
  }
  return true;
}

void TLinkedDataSet::MasterMoved() {
  String key;
  group_ = nullptr;
  if (MasterKey(key)) {
    auto it = index_.find(key);
    if (it != index_.end()) group_ = &it->second;
  }
  First();
}

void TLinkedDataSet::Show() {
  if (pos_ < static_cast<size_t>(RecordCount())) rows_->GotoBookmark(TBookmark{(*group_)[pos_]});
}

void TLinkedDataSet::First() {
  pos_ = 0;
  SetBof(true);
  SetEof(RecordCount() == 0);
  Show();
  DataChanged();
}

void TLinkedDataSet::Last() {
  const int count = RecordCount();
  pos_ = count == 0 ? 0 : static_cast<size_t>(count - 1);
  SetEof(true);
  SetBof(count == 0);
  Show();
  DataChanged();
}

void TLinkedDataSet::Next() {
  SetBof(false);
  if (pos_ + 1 < static_cast<size_t>(RecordCount())) {
    ++pos_;
    SetEof(false);
    Show();
  } else {
    SetEof(true);
  }
  DataChanged();
}

void TLinkedDataSet::Prior() {
  if (pos_ > 0) {
    --pos_;
    SetBof(false);
    Show();
  } else {
    SetBof(true);
  }
  SetEof(RecordCount() == 0);
  DataChanged();
}

TBookmark TLinkedDataSet::GetBookmark() const {
  return RecordCount() == 0 ? TBookmark{} : TBookmark{(*group_)[pos_]};
}

void TLinkedDataSet::GotoBookmark(const TBookmark& b) {
  if (!BookmarkValid(b)) throw EDatabaseError(Name() + u": Record not found");
  for (size_t i = 0; i < group_->size(); ++i)
    if ((*group_)[i] == b.value) pos_ = i;
  SetEof(false);
  SetBof(false);
  Show();
  DataChanged();
}

bool TLinkedDataSet::BookmarkValid(const TBookmark& b) const {
  if (!group_) return false;
  for (int64_t row : *group_)
    if (row == b.value) return true;
  return false;
}

const TFieldValue& TLinkedDataSet::FieldValue(int index) const {
  static const TFieldValue kNull;
  if (RecordCount() == 0) return kNull;
  return rows_->FieldValue(index);
}

}  // namespace zortf

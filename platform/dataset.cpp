#include "platform/dataset.h"

#include <algorithm>

#include "platform/exception.h"

namespace zortf {

bool IsBlobFieldType(TFieldType t) {
  switch (t) {
    case TFieldType::ftBlob:
    case TFieldType::ftMemo:
    case TFieldType::ftGraphic:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftParadoxOle:
    case TFieldType::ftDBaseOle:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftOraBlob:
    case TFieldType::ftOraClob:
    case TFieldType::ftWideMemo:
      return true;
    default:
      return false;
  }
}

TField::TField(TDataSet& dataSet, int index, String name, TFieldType type)
    : dataSet_(dataSet), index_(index), name_(std::move(name)), type_(type) {}

const TFieldValue& TField::Value() const { return dataSet_.FieldValue(index_); }

bool TField::IsNull() const { return std::holds_alternative<std::monostate>(Value()); }

TDataSet::~TDataSet() = default;

TField* TDataSet::Fields(int i) const {
  if (i < 0 || i >= FieldCount()) throw EListError(u"List index out of bounds (" + IntToStr(i) + u")");
  return fields_[static_cast<size_t>(i)].get();
}

TField* TDataSet::FindField(StringView name) const {
  for (const auto& f : fields_)
    if (SameTextAscii(f->FieldName(), name)) return f.get();
  return nullptr;
}

TField* TDataSet::FieldByName(StringView name) const {
  TField* f = FindField(name);
  if (!f) throw EDatabaseError(Name() + u": Field '" + String(name) + u"' not found");
  return f;
}

void TDataSet::AddFieldDef(String name, TFieldType type) {
  int index = FieldCount();
  fields_.push_back(std::make_unique<TField>(*this, index, std::move(name), type));
}

void TDataSet::DisableControls() {
  if (++disableCount_ == 1) NotifyControls();
}

void TDataSet::EnableControls() {
  if (disableCount_ == 0) return;
  if (--disableCount_ == 0) {
    NotifyControls();
    DataChanged();
  }
}

int TDataSet::AddObserver(Observer onControlsChanged, Observer onDataChanged) {
  int id = nextObserverId_++;
  observers_.push_back(ObserverEntry{id, std::move(onControlsChanged), std::move(onDataChanged)});
  return id;
}

void TDataSet::RemoveObserver(int id) {
  std::erase_if(observers_, [id](const ObserverEntry& e) { return e.id == id; });
}

int TDataSet::AddFollower(Observer onMoved) {
  int id = nextObserverId_++;
  followers_.emplace_back(id, std::move(onMoved));
  return id;
}

void TDataSet::RemoveFollower(int id) {
  std::erase_if(followers_, [id](const auto& f) { return f.first == id; });
}

void TDataSet::NotifyControls() {
  for (const auto& o : observers_)
    if (o.onControlsChanged) o.onControlsChanged();
}

void TDataSet::DataChanged() {
  for (const auto& f : followers_) f.second();
  if (ControlsDisabled()) return;
  for (const auto& o : observers_)
    if (o.onDataChanged) o.onDataChanged();
}

void TBookmarkList::SetCurrentRowSelected(bool selected) {
  TBookmark b = dataSet_.GetBookmark();
  auto it = std::find(items_.begin(), items_.end(), b);
  if (selected && it == items_.end()) items_.push_back(b);
  if (!selected && it != items_.end()) items_.erase(it);
}

bool TBookmarkList::CurrentRowSelected() const {
  return std::find(items_.begin(), items_.end(), dataSet_.GetBookmark()) != items_.end();
}

}  // namespace zortf

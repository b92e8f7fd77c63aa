#include "platform/string_list.h"

#include "platform/exception.h"

namespace zortf {

void TStringList::Check(int i) const {
  if (i < 0 || i >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(i) + u")");
}

const String& TStringList::TextOf(size_t i) const {
  const Item& item = items_[i];
  if (item.deferred) {
    MakeDeferredText(static_cast<int>(i), item.text);
    item.deferred = false;
  }
  return item.text;
}

void TStringList::MakeDeferredText(int, String&) const {}

void TStringList::DeferText(int i, StringView name) {
  Check(i);
  Item& item = items_[static_cast<size_t>(i)];
  item.text.assign(name);
  item.text += u'=';
  item.deferred = true;
}

const String& TStringList::Strings(int i) const {
  Check(i);
  return TextOf(static_cast<size_t>(i));
}

void TStringList::SetStrings(int i, String s) {
  Check(i);
  items_[static_cast<size_t>(i)].text = std::move(s);
  items_[static_cast<size_t>(i)].deferred = false;
}

void TStringList::SetNameValue(int i, StringView name, StringView value) {
  Check(i);
  items_[static_cast<size_t>(i)].deferred = false;
  String& text = items_[static_cast<size_t>(i)].text;
  text.assign(name);
  text += u'=';
  text.append(value);
}

TObject* TStringList::Objects(int i) const {
  Check(i);
  return items_[static_cast<size_t>(i)].object.get();
}

void TStringList::SetObject(int i, std::unique_ptr<TObject> obj) {
  Check(i);
  TextOf(static_cast<size_t>(i));
  items_[static_cast<size_t>(i)].object = std::move(obj);
}

int TStringList::Add(String s) { return AddObject(std::move(s), nullptr); }

int TStringList::AddObject(String s, std::unique_ptr<TObject> obj) {
  items_.push_back(Item{std::move(s), std::move(obj)});
  return Count() - 1;
}

void TStringList::Insert(int i, String s) {
  if (i < 0 || i > Count()) throw EListError(u"List index out of bounds (" + IntToStr(i) + u")");
  items_.insert(items_.begin() + i, Item{std::move(s), nullptr});
}

void TStringList::Delete(int i) {
  Check(i);
  items_.erase(items_.begin() + i);
}

void TStringList::Clear() { items_.clear(); }

void TStringList::AssignStrings(const TStringList& other) {
  Clear();
  for (size_t i = 0; i < other.items_.size(); ++i) Add(other.TextOf(i));
}

int TStringList::IndexOf(StringView s) const {
  for (int i = 0; i < Count(); ++i)
    if (SameTextAscii(TextOf(static_cast<size_t>(i)), s)) return i;
  return -1;
}

String TStringList::Names(int i) const {
  const String& t = Strings(i);
  size_t eq = t.find(u'=');
  return eq == String::npos ? String() : t.substr(0, eq);
}

String TStringList::ValueFromIndex(int i) const {
  const String& t = Strings(i);
  size_t eq = t.find(u'=');
  return eq == String::npos ? String() : t.substr(eq + 1);
}

StringView TStringList::NameAt(int i) const {
  Check(i);
  // A deferred text has its name already.
  const StringView t = items_[static_cast<size_t>(i)].text;
  const size_t eq = t.find(u'=');
  return eq == StringView::npos ? StringView() : t.substr(0, eq);
}

int TStringList::IndexOfName(StringView name) const {
  for (int i = 0; i < Count(); ++i) {
    const StringView t = items_[static_cast<size_t>(i)].text;
    size_t eq = t.find(u'=');
    if (eq != String::npos && SameTextAscii(t.substr(0, eq), name)) return i;
  }
  return -1;
}

String TStringList::Values(StringView name) const {
  int i = IndexOfName(name);
  return i < 0 ? String() : ValueFromIndex(i);
}

void TStringList::SetValues(StringView name, StringView value) {
  int i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  String entry = String(name) + u"=" + String(value);
  if (i < 0)
    Add(std::move(entry));
  else
    SetStrings(i, std::move(entry));
}

}  // namespace zortf

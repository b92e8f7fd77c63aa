/*
 * Turns the dataset names used in a template into positions in the run's dataset list. Register
 * builds the name list that Lookup searches, and IndexOf puts a store of earlier answers in front
 * of Lookup. Clear drops the names and the answers together, since an answer holds only for the
 * list it was computed from.
 */
#include "commands/dataset_index.h"

#include <cstring>
#include <string>

namespace zortf {

void TZoDataSetIndex::Register(const std::vector<TDataSet*>& DataSets) {
  FInDList = std::make_unique<TStringList>();
  FInDListOneCharExists = false;
  FAliasIndexes.clear();
  FDataSets = DataSets;
  for (size_t i = 0; i < DataSets.size(); ++i) {
    const String& name = DataSets[i]->Name();
    FInDList->Add(UpperCaseAscii(name) + u"=" + IntToStr(static_cast<int64_t>(i)));
    if (name.size() == 1) FInDListOneCharExists = true;
  }
}

void TZoDataSetIndex::Clear() {
  FInDList.reset();
  FInDListOneCharExists = false;
  FAliasIndexes.clear();
  FDataSets.clear();
}

int TZoDataSetIndex::IndexOf(const String& alias) {
  // Compared exactly, so "Qr" and "QR" get an entry each, both with the index Lookup gives.
  for (const auto& [known, index] : FAliasIndexes)
    if (known.size() == alias.size() && std::memcmp(known.data(), alias.data(), alias.size() * sizeof(Char)) == 0)
      return index;
  const int index = Lookup(alias);
  // A -1 is kept too; outside a run nothing is kept.
  if (FInDList) FAliasIndexes.emplace_back(alias, index);
  return index;
}

int TZoDataSetIndex::Lookup(const String& alias) const {
  String t = UpperCaseAscii(Trim(alias));
  if (t.empty()) return -1;
  auto lookup = [this](const String& name) {
    int i = FInDList ? FInDList->IndexOfName(name) : -1;
    if (i < 0) return -1;
    String v = FInDList->ValueFromIndex(i);
    return v.empty() ? -1 : std::stoi(StringToUtf8(v));
  };
  // A real one-letter name wins over the position letter: a dataset "C" registered first answers
  // 0, not 2.
  if (FInDListOneCharExists && t.size() == 1) {
    int found = lookup(t);
    if (found >= 0) return found;
  }
  if (t.size() == 1 && t[0] >= u'A' && t[0] <= u'Z') return t[0] - u'A';
  return lookup(t);
}

}  // namespace zortf

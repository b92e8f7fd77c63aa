#include "app/locate.h"

namespace zortf {

bool Locate(TDataSet& ds, StringView fieldName, const String& value) {
  TField* field = ds.FieldByName(fieldName);
  if (ds.IsEmpty()) return false;
  TBookmark start = ds.GetBookmark();
  bool found = false;
  ds.DisableControls();
  try {
    for (ds.First(); !ds.Eof(); ds.Next()) {
      found = field->AsString() == value;
      if (found) break;
    }
    if (!found) ds.GotoBookmark(start);
  } catch (...) {
    ds.EnableControls();
    throw;
  }
  ds.EnableControls();
  return found;
}

}  // namespace zortf

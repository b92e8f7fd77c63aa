#include "data/sqlite_detail.h"

#include "data/data_error.h"
#include "data/master_link.h"

namespace zortf {

namespace {

TQueryParamValue ParamValueOf(const TFieldValue& v) {
  if (const auto* i = std::get_if<int64_t>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* b = std::get_if<bool>(&v)) return static_cast<int64_t>(*b ? 1 : 0);
  if (const auto* s = std::get_if<String>(&v)) return *s;
  if (const auto* t = std::get_if<TDateTimeValue>(&v)) return DateTimeKeyText(*t);
  if (const auto* blob = std::get_if<TBlobBytes>(&v)) return *blob;
  return std::monostate{};
}

}  // namespace

TMasterParams::TMasterParams(const TSQLiteStatement& statement, TDataSet& master, const TQueryParams& params)
    : master_(master), params_(params) {
  for (const String& name : statement.ParameterNames())
    if (const TField* f = master.FindField(name)) fields_.push_back(f->Index());
  if (fields_.empty())
    throw EDataSourceError(u"query " + statement.Name() + u": none of its parameters names a field of " +
                           master.Name());
}

TQueryParams TMasterParams::AllFields(TDataSet& master, const TQueryParams& params) {
  TQueryParams all;
  for (int i = 0; i < master.FieldCount(); ++i)
    all.push_back({master.Fields(i)->FieldName(), ParamValueOf(master.FieldValue(i))});
  all.insert(all.end(), params.begin(), params.end());
  return all;
}

TQueryParams TMasterParams::Current() const {
  TQueryParams current;
  for (int i : fields_) current.push_back({master_.Fields(i)->FieldName(), ParamValueOf(master_.FieldValue(i))});
  current.insert(current.end(), params_.begin(), params_.end());
  return current;
}

std::vector<TQueryParamValue> TMasterParams::CurrentValues() const {
  std::vector<TQueryParamValue> values;
  for (int i : fields_) values.push_back(ParamValueOf(master_.FieldValue(i)));
  return values;
}

void TMasterParams::NoteValuesOfEveryRecord(TSQLiteStatement& statement) const {
  for (master_.First(); !master_.Eof(); master_.Next()) {
    statement.Rebind(Current());
    while (statement.Step()) statement.NoteValues();
  }
  master_.First();
}

}  // namespace zortf

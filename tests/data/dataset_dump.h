// Datasets as text, so that tests compare fields, types and values in one assertion:
// Fields(ds) gives "Name:ftString" per field, Rows(ds) one line per record with the values as
// null, 12 (integer), 9.8 or 14.0 (real), 'text', true/false, @1996-07-04 10:30:00.000 (date),
// blob[3], separated by " | ".
#pragma once

#include <charconv>
#include <string>
#include <vector>

#include "platform/dataset.h"
#include "platform/date_time.h"

namespace zortf_test {

inline std::string FieldTypeName(zortf::TFieldType t) {
  using zortf::TFieldType;
  switch (t) {
    case TFieldType::ftString: return "ftString";
    case TFieldType::ftInteger: return "ftInteger";
    case TFieldType::ftLargeint: return "ftLargeint";
    case TFieldType::ftFloat: return "ftFloat";
    case TFieldType::ftCurrency: return "ftCurrency";
    case TFieldType::ftBoolean: return "ftBoolean";
    case TFieldType::ftDate: return "ftDate";
    case TFieldType::ftTime: return "ftTime";
    case TFieldType::ftDateTime: return "ftDateTime";
    case TFieldType::ftBlob: return "ftBlob";
    case TFieldType::ftGraphic: return "ftGraphic";
    default: return "ft#" + std::to_string(static_cast<int>(t));
  }
}

inline std::string Fields(const zortf::TDataSet& ds) {
  std::string out;
  for (int i = 0; i < ds.FieldCount(); ++i) {
    if (i) out += ", ";
    out += zortf::StringToUtf8(ds.Fields(i)->FieldName()) + ":" + FieldTypeName(ds.Fields(i)->DataType());
  }
  return out;
}

inline std::string ValueText(const zortf::TFieldValue& v) {
  if (std::holds_alternative<std::monostate>(v)) return "null";
  if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) {
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, *d);
    std::string s(buf, r.ptr);
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
  }
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (const auto* s = std::get_if<zortf::String>(&v)) return "'" + zortf::StringToUtf8(*s) + "'";
  if (const auto* t = std::get_if<zortf::TDateTimeValue>(&v)) {
    zortf::TFormatSettings fs;
    return "@" + zortf::StringToUtf8(zortf::FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", t->value, fs));
  }
  return "blob[" + std::to_string(std::get<zortf::TBlobBytes>(v).size()) + "]";
}

inline std::vector<std::string> Rows(zortf::TDataSet& ds) {
  std::vector<std::string> rows;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    std::string row;
    for (int i = 0; i < ds.FieldCount(); ++i) {
      if (i) row += " | ";
      row += ValueText(ds.FieldValue(i));
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace zortf_test

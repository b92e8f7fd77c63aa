// The data types of the values the expression machine hands to functions, and the copy of a value
// under a type into a local report variable, through which every built-in reads its arguments.
#pragma once

#include <array>

#include "platform/dataset.h"
#include "core/zo_types.h"

namespace zortf {

class TZoReportVariable;

struct TZoFieldTypeRow {
  TFieldType fieldType;
  TZoDataType dataType;
};

// The field types that have a data type; every other field type is zodtUnknown.
inline constexpr std::array<TZoFieldTypeRow, 17> kFieldDataTypes{{
    {TFieldType::ftString, zodtString},
    {TFieldType::ftMemo, zodtString},
    {TFieldType::ftFixedChar, zodtString},
    {TFieldType::ftWideString, zodtString},
    {TFieldType::ftWideMemo, zodtString},
    {TFieldType::ftSmallint, zodtNumber},
    {TFieldType::ftInteger, zodtNumber},
    {TFieldType::ftWord, zodtNumber},
    {TFieldType::ftFloat, zodtNumber},
    {TFieldType::ftCurrency, zodtNumber},
    {TFieldType::ftBCD, zodtNumber},
    {TFieldType::ftAutoInc, zodtNumber},
    {TFieldType::ftLargeint, zodtNumber},
    {TFieldType::ftBoolean, zodtBoolean},
    {TFieldType::ftDate, zodtDateTime},
    {TFieldType::ftTime, zodtDateTime},
    {TFieldType::ftDateTime, zodtDateTime},
}};

constexpr TZoDataType FieldDataType(TFieldType type) {
  for (const auto& row : kFieldDataTypes)
    if (row.fieldType == type) return row.dataType;
  return zodtUnknown;
}

// Whether arg holds a value: a dataset field or a report variable (pictures, streams and nothing
// do not).
bool IsValueObject(const TObject* arg);

// The data type of a field or report variable; zodtUnknown for anything else. Reading the type of
// a handle whose variable does not exist raises EIOError "Get variable: report variable not
// found: <name>".
TZoDataType ValueDataType(const TObject* arg);

// Stores the value of source (a field or a report variable) into target with the setter of type:
// AsString, AsFloat (AsInteger, all 64 bits, for the integer field types and for a variable whose
// number is whole), AsBoolean or AsDateTime. Nothing is copied under zodtUnknown or from any other
// object.
void CopyValueByType(const TObject& source, TZoReportVariable& target, TZoDataType type);

}  // namespace zortf

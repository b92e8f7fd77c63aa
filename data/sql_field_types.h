// The field type of a query column, from the type its table declares for it (SQLite keeps any name
// there: INTEGER, VARCHAR(40), DATETIME, MONEY ...).
#pragma once

#include <string_view>

#include "platform/dataset.h"

namespace zortf {

// The field type that a declared column type names; ftUnknown when the column declares no type (an
// expression) or a name that says nothing about its values, so that the values decide.
// Money and exact numbers (NUMERIC, DECIMAL, MONEY, CURRENCY) are currency fields; INTEGER and its
// kin are integer fields (BIGINT and INT8 large integers); dates, times and date-times, Booleans,
// text, blobs, and pictures (IMAGE, GRAPHIC, PICTURE) have their own types.
TFieldType FieldTypeOfDeclaredType(std::string_view declared);

}  // namespace zortf

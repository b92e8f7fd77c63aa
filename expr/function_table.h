// The built-in functions: one row per function that an expression can apply, whether a template
// names it, the expression parser produces it for an operator, or a command stands behind it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "program/udf_result_type.h"
#include "platform/ustring.h"

namespace zortf {

struct TZOBaseFunctionIDs {
  int32_t id;               // -1 to -68, the row's position counted from -1
  std::u16string_view name; // as templates write it; empty for the reserved row -22
  int32_t argmin;
  int32_t argmax;
  TZoUDFResultType ResultType;  // udfrNil: only acts; udfrTZoReportVariable: yields a value
};

namespace function_table_detail {
inline constexpr TZoUDFResultType kNone = udfrNil;
inline constexpr TZoUDFResultType kValue = udfrTZoReportVariable;
}  // namespace function_table_detail

inline constexpr std::array<TZOBaseFunctionIDs, 68> kBaseFunctions = [] {
  using namespace function_table_detail;
  return std::array<TZOBaseFunctionIDs, 68>{{
      {-1, u"SUM", 2, 3, kNone},              // aggregate
      {-2, u"CTN", 2, 3, kNone},              // aggregate
      {-3, u"CTS", 2, 3, kNone},              // aggregate
      {-4, u"VAR", 1, 10000, kNone},          // declares variables
      {-5, u"SYS_AND", 2, 2, kValue},         // &&
      {-6, u"SYS_OR", 2, 2, kValue},          // ||
      {-7, u"SYS_LTEQ", 2, 2, kValue},        // <=
      {-8, u"SYS_GTEQ", 2, 2, kValue},        // >= and =>
      {-9, u"SYS_NOTEQ", 2, 2, kValue},       // <> and !=
      {-10, u"SYS_UMINUS", 1, 1, kValue},     // unary -
      {-11, u"SYS_UPLUS", 1, 1, kValue},      // unary +
      {-12, u"SYS_NOT", 1, 1, kValue},        // !
      {-13, u"SYS_MULT", 2, 2, kValue},       // *
      {-14, u"SYS_DIV", 2, 2, kValue},        // /
      {-15, u"SYS_PERCENT", 2, 2, kValue},    // %
      {-16, u"SYS_ADD", 2, 2, kValue},        // +
      {-17, u"SYS_SUB", 2, 2, kValue},        // -
      {-18, u"SYS_GT", 2, 2, kValue},         // >
      {-19, u"SYS_LT", 2, 2, kValue},         // <
      {-20, u"IF", 1, 1, kValue},             // condition
      {-21, u"WHILE", 1, 1, kValue},          // condition
      {-22, u"", 1, 1, kValue},               // reserved: no name reaches it
      {-23, u"SYS_EQ", 2, 2, kValue},         // =
      {-24, u"SET", 2, 2, kNone},             // assignment
      {-25, u"TRIM", 1, 1, kValue},
      {-26, u"MID", 2, 3, kValue},            // substring
      {-27, u"SUBSTR", 2, 3, kValue},         // same as MID
      {-28, u"COPY", 2, 3, kValue},           // same as MID
      {-29, u"UPPER", 1, 1, kValue},
      {-30, u"LOWER", 1, 1, kValue},
      {-31, u"STR", 1, 3, kValue},            // number to text
      {-32, u"VAL", 1, 1, kValue},            // text to number
      {-33, u"EOF", 1, 1, kValue},            // dataset end flag
      {-34, u"BOF", 1, 1, kValue},            // dataset start flag
      {-35, u"NEXT", 1, 1, kNone},            // dataset navigation
      {-36, u"PRIOR", 1, 1, kNone},
      {-37, u"FIRST", 1, 1, kNone},
      {-38, u"LAST", 1, 1, kNone},
      {-39, u"INT", 1, 1, kValue},
      {-40, u"FRAC", 1, 1, kValue},
      {-41, u"ROUND", 1, 2, kValue},
      {-42, u"NOW", 0, 0, kValue},
      {-43, u"DATE", 0, 0, kValue},
      {-44, u"TIME", 0, 0, kValue},
      {-45, u"DATETOSTR", 1, 1, kValue},
      {-46, u"DATETIMETOSTR", 1, 1, kValue},
      {-47, u"TIMETOSTR", 1, 1, kValue},
      {-48, u"STRTODATE", 1, 1, kValue},
      {-49, u"STRTODATETIME", 1, 1, kValue},
      {-50, u"STRTOTIME", 1, 1, kValue},
      {-51, u"YEAR", 1, 1, kValue},
      {-52, u"MONTH", 1, 1, kValue},
      {-53, u"DAY", 1, 1, kValue},
      {-54, u"SYEAR", 1, 1, kValue},
      {-55, u"SMONTH", 1, 1, kValue},
      {-56, u"SDAY", 1, 1, kValue},
      {-57, u"DTOS", 1, 1, kValue},
      {-58, u"STOD", 1, 1, kValue},
      {-59, u"FORMATFLOAT", 2, 2, kValue},
      {-60, u"POWER", 2, 2, kValue},
      {-61, u"INTPOWER", 2, 2, kValue},
      {-62, u"IIF", 3, 3, kValue},            // conditional value
      {-63, u"ELSIF", 1, 1, kValue},          // condition
      {-64, u"POS", 2, 2, kValue},
      {-65, u"SYS_LET", 2, 2, kNone},         // :=
      {-66, u"SYS_IIF_TEST", 1, 1, kValue},   // IIF markers, written by the argument compiler only
      {-67, u"SYS_IIF_TRUE", 1, 1, kValue},
      {-68, u"SYS_IIF_FALSE", 1, 1, kValue},
  }};
}();

// The row of a built-in id (-1 to -68), or none.
constexpr const TZOBaseFunctionIDs* BaseFunctionById(int32_t id) {
  if (id > -1 || id < -static_cast<int32_t>(kBaseFunctions.size())) return nullptr;
  return &kBaseFunctions[static_cast<size_t>(-id - 1)];
}

// The first row whose name equals `name` trimmed and upper-cased (ASCII letters), or none. A row
// without a name is found by its id only.
const TZOBaseFunctionIDs* BaseFunctionByName(StringView name);

}  // namespace zortf

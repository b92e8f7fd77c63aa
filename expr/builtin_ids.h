// The ids of the built-ins the expression machine treats specially, taken by name from the built-in
// table, so the table stays their one definition.
#pragma once

#include <cstdint>
#include <string_view>

#include "expr/function_table.h"

namespace zortf {

// The id of the built-in named `name`; naming a function the table lacks fails to compile.
consteval int32_t BuiltinId(std::u16string_view name) {
  for (const auto& row : kBaseFunctions)
    if (row.name == name) return row.id;
  throw "no built-in of that name";
}

inline constexpr int32_t fnSum = BuiltinId(u"SUM");
inline constexpr int32_t fnCtn = BuiltinId(u"CTN");
inline constexpr int32_t fnCts = BuiltinId(u"CTS");
inline constexpr int32_t fnVar = BuiltinId(u"VAR");
inline constexpr int32_t fnSysAnd = BuiltinId(u"SYS_AND");
inline constexpr int32_t fnSysOr = BuiltinId(u"SYS_OR");
inline constexpr int32_t fnSysLtEq = BuiltinId(u"SYS_LTEQ");
inline constexpr int32_t fnSysGtEq = BuiltinId(u"SYS_GTEQ");
inline constexpr int32_t fnSysNotEq = BuiltinId(u"SYS_NOTEQ");
inline constexpr int32_t fnSysUMinus = BuiltinId(u"SYS_UMINUS");
inline constexpr int32_t fnSysUPlus = BuiltinId(u"SYS_UPLUS");
inline constexpr int32_t fnSysNot = BuiltinId(u"SYS_NOT");
inline constexpr int32_t fnSysMult = BuiltinId(u"SYS_MULT");
inline constexpr int32_t fnSysDiv = BuiltinId(u"SYS_DIV");
inline constexpr int32_t fnSysPercent = BuiltinId(u"SYS_PERCENT");
inline constexpr int32_t fnSysAdd = BuiltinId(u"SYS_ADD");
inline constexpr int32_t fnSysSub = BuiltinId(u"SYS_SUB");
inline constexpr int32_t fnSysGt = BuiltinId(u"SYS_GT");
inline constexpr int32_t fnSysLt = BuiltinId(u"SYS_LT");
inline constexpr int32_t fnSysEq = BuiltinId(u"SYS_EQ");
inline constexpr int32_t fnSysLet = BuiltinId(u"SYS_LET");
inline constexpr int32_t fnIif = BuiltinId(u"IIF");
inline constexpr int32_t fnIifTest = BuiltinId(u"SYS_IIF_TEST");
inline constexpr int32_t fnIifTrue = BuiltinId(u"SYS_IIF_TRUE");
inline constexpr int32_t fnIifFalse = BuiltinId(u"SYS_IIF_FALSE");

// Conditions and the assignment function.
inline constexpr int32_t fnIf = BuiltinId(u"IF");
inline constexpr int32_t fnWhile = BuiltinId(u"WHILE");
inline constexpr int32_t fnElsIf = BuiltinId(u"ELSIF");
inline constexpr int32_t fnSet = BuiltinId(u"SET");
// Strings.
inline constexpr int32_t fnTrim = BuiltinId(u"TRIM");
inline constexpr int32_t fnMid = BuiltinId(u"MID");
inline constexpr int32_t fnSubstr = BuiltinId(u"SUBSTR");
inline constexpr int32_t fnCopy = BuiltinId(u"COPY");
inline constexpr int32_t fnUpper = BuiltinId(u"UPPER");
inline constexpr int32_t fnLower = BuiltinId(u"LOWER");
inline constexpr int32_t fnPos = BuiltinId(u"POS");
// Numbers and their text.
inline constexpr int32_t fnStr = BuiltinId(u"STR");
inline constexpr int32_t fnVal = BuiltinId(u"VAL");
inline constexpr int32_t fnInt = BuiltinId(u"INT");
inline constexpr int32_t fnFrac = BuiltinId(u"FRAC");
inline constexpr int32_t fnRound = BuiltinId(u"ROUND");
inline constexpr int32_t fnPower = BuiltinId(u"POWER");
inline constexpr int32_t fnIntPower = BuiltinId(u"INTPOWER");
inline constexpr int32_t fnFormatFloat = BuiltinId(u"FORMATFLOAT");
// Dates and times.
inline constexpr int32_t fnNow = BuiltinId(u"NOW");
inline constexpr int32_t fnDate = BuiltinId(u"DATE");
inline constexpr int32_t fnTime = BuiltinId(u"TIME");
inline constexpr int32_t fnDateToStr = BuiltinId(u"DATETOSTR");
inline constexpr int32_t fnDateTimeToStr = BuiltinId(u"DATETIMETOSTR");
inline constexpr int32_t fnTimeToStr = BuiltinId(u"TIMETOSTR");
inline constexpr int32_t fnStrToDate = BuiltinId(u"STRTODATE");
inline constexpr int32_t fnStrToDateTime = BuiltinId(u"STRTODATETIME");
inline constexpr int32_t fnStrToTime = BuiltinId(u"STRTOTIME");
inline constexpr int32_t fnYear = BuiltinId(u"YEAR");
inline constexpr int32_t fnMonth = BuiltinId(u"MONTH");
inline constexpr int32_t fnDay = BuiltinId(u"DAY");
inline constexpr int32_t fnSYear = BuiltinId(u"SYEAR");
inline constexpr int32_t fnSMonth = BuiltinId(u"SMONTH");
inline constexpr int32_t fnSDay = BuiltinId(u"SDAY");
inline constexpr int32_t fnDtos = BuiltinId(u"DTOS");
inline constexpr int32_t fnStod = BuiltinId(u"STOD");
// Datasets.
inline constexpr int32_t fnEof = BuiltinId(u"EOF");
inline constexpr int32_t fnBof = BuiltinId(u"BOF");
inline constexpr int32_t fnNext = BuiltinId(u"NEXT");
inline constexpr int32_t fnPrior = BuiltinId(u"PRIOR");
inline constexpr int32_t fnFirst = BuiltinId(u"FIRST");
inline constexpr int32_t fnLast = BuiltinId(u"LAST");

// The markers the compiler writes after the condition and the two values of an IIF; no template
// may name them.
constexpr bool IsIifMarker(int32_t id) { return id == fnIifTest || id == fnIifTrue || id == fnIifFalse; }

// The aggregates with a value, an accumulator and an optional NORESET.
constexpr bool IsAccumulating(int32_t id) { return id == fnSum || id == fnCtn || id == fnCts; }

}  // namespace zortf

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

// The markers the compiler writes after the condition and the two values of an IIF; no template
// may name them.
constexpr bool IsIifMarker(int32_t id) { return id == fnIifTest || id == fnIifTrue || id == fnIifFalse; }

// The aggregates with a value, an accumulator and an optional NORESET.
constexpr bool IsAccumulating(int32_t id) { return id == fnSum || id == fnCtn || id == fnCts; }

}  // namespace zortf

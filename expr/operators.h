// The operators of expressions: their symbols, the system function each one becomes, their typing
// flags and priorities, and the rules of which operator may follow which.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "expr/function_table.h"

namespace zortf {

struct TZoOperatorInfo {
  std::u16string_view symbol;  // "u-" and "u+" are the unary signs
  int32_t functionId;          // the built-in it becomes; 0 for the brackets
  int32_t ArgsNeed;
  bool ReqBoolArg;
  bool AllowBoolArg;
  bool RetBoolRes;
  int32_t Priority;  // higher binds tighter; equal priorities group from the left
};

// Indexed 0 to 18.
inline constexpr std::array<TZoOperatorInfo, 19> kOperators{{
    {u"&&", -5, 2, true, true, true, 3},
    {u"||", -6, 2, true, true, true, 3},
    {u"<=", -7, 2, false, false, true, 5},
    {u"=>", -8, 2, false, false, true, 5},
    {u">=", -8, 2, false, false, true, 5},
    {u"<>", -9, 2, false, true, true, 4},
    {u"!=", -9, 2, false, true, true, 4},
    {u"u-", -10, 1, false, false, false, 8},
    {u"u+", -11, 1, false, false, false, 8},
    {u"!", -12, 1, true, true, true, 8},
    {u"*", -13, 2, false, false, false, 7},
    {u"/", -14, 2, false, false, false, 7},
    {u"%", -15, 2, false, false, false, 7},
    {u"+", -16, 2, false, false, false, 6},
    {u"-", -17, 2, false, false, false, 6},
    {u">", -18, 2, false, false, true, 5},
    {u"<", -19, 2, false, false, true, 5},
    {u"=", -23, 2, false, true, true, 4},
    {u":=", -65, 2, false, true, false, 2},
}};

inline constexpr TZoOperatorInfo kOpenBracket{u"(", 0, 0, false, false, false, 0};
inline constexpr TZoOperatorInfo kCloseBracket{u")", 0, 0, false, false, false, 1};

// The operator or bracket of a symbol, or none.
const TZoOperatorInfo* FindOperatorInfo(std::u16string_view symbol);

// The name of the system function an operator becomes ("SYS_ADD" for "+").
std::u16string_view OperatorFunctionName(const TZoOperatorInfo& info);

// Whether op may directly follow the operator prevOp.
bool OperatorMayFollow(std::u16string_view prevOp, std::u16string_view op);

// Whether a "+" or "-" right after op is a sign rather than a binary operator.
bool SignAllowedAfter(std::u16string_view op);

}  // namespace zortf

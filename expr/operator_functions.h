// The operator functions SYS_...: how their messages name them, which operand types they accept,
// and in which order the two type checks run.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "expr/builtin_ids.h"

namespace zortf {

// U: either operand's type is unknown ("Operand type unknown"); M: the type pair is not accepted
// ("Operator/operand type mismatch"). With M first, an unknown type paired with a known one is a
// mismatch.
enum class TZoTypeCheckOrder : uint8_t { UnknownFirst, MismatchFirst };

enum class TZoOperandTypes : uint8_t {
  BothBoolean,
  EqualTypes,
  BothNumbers,
  Addition,     // string + string, number + number, and date-time with date-time or number
  Subtraction,  // as Addition, without strings
  Number,       // unary
  Boolean,      // unary
};

struct TZoOperatorRule {
  int32_t id;
  std::u16string_view operation;  // as the messages name it, after "Operation "
  int32_t arity;
  TZoTypeCheckOrder order;
  TZoOperandTypes operands;
};

inline constexpr std::array<TZoOperatorRule, 16> kOperatorRules{{
    {fnSysAnd, u"\"&&\"", 2, TZoTypeCheckOrder::UnknownFirst, TZoOperandTypes::BothBoolean},
    {fnSysOr, u"\"||\"", 2, TZoTypeCheckOrder::UnknownFirst, TZoOperandTypes::BothBoolean},
    {fnSysLtEq, u"\"<=\"", 2, TZoTypeCheckOrder::MismatchFirst, TZoOperandTypes::EqualTypes},
    {fnSysGtEq, u"\">=\"", 2, TZoTypeCheckOrder::MismatchFirst, TZoOperandTypes::EqualTypes},
    {fnSysNotEq, u"\"not equal\"", 2, TZoTypeCheckOrder::MismatchFirst, TZoOperandTypes::EqualTypes},
    {fnSysGt, u"\">\"", 2, TZoTypeCheckOrder::MismatchFirst, TZoOperandTypes::EqualTypes},
    {fnSysLt, u"\"<\"", 2, TZoTypeCheckOrder::MismatchFirst, TZoOperandTypes::EqualTypes},
    {fnSysEq, u"\"=\"", 2, TZoTypeCheckOrder::MismatchFirst, TZoOperandTypes::EqualTypes},
    {fnSysMult, u"\"*\"", 2, TZoTypeCheckOrder::UnknownFirst, TZoOperandTypes::BothNumbers},
    {fnSysDiv, u"\"/\"", 2, TZoTypeCheckOrder::UnknownFirst, TZoOperandTypes::BothNumbers},
    {fnSysPercent, u"\"%\"", 2, TZoTypeCheckOrder::UnknownFirst, TZoOperandTypes::BothNumbers},
    {fnSysAdd, u"\"+\"", 2, TZoTypeCheckOrder::UnknownFirst, TZoOperandTypes::Addition},
    {fnSysSub, u"\"-\"", 2, TZoTypeCheckOrder::UnknownFirst, TZoOperandTypes::Subtraction},
    {fnSysUMinus, u"unary \"-\"", 1, TZoTypeCheckOrder::UnknownFirst, TZoOperandTypes::Number},
    {fnSysUPlus, u"unary \"+\"", 1, TZoTypeCheckOrder::UnknownFirst, TZoOperandTypes::Number},
    {fnSysNot, u"not \"!\"", 1, TZoTypeCheckOrder::UnknownFirst, TZoOperandTypes::Boolean},
}};

// The rule of an operator function id, or none.
constexpr const TZoOperatorRule* OperatorRule(int32_t id) {
  for (const auto& rule : kOperatorRules)
    if (rule.id == id) return &rule;
  return nullptr;
}

}  // namespace zortf

// Operator lookups and the rules of which operator may follow which.
#include "expr/operators.h"

#include <initializer_list>

namespace zortf {

namespace {

using Symbols = std::initializer_list<std::u16string_view>;

bool OneOf(std::u16string_view s, Symbols set) {
  for (auto x : set)
    if (s == x) return true;
  return false;
}

bool BeginsWithOneOf(std::u16string_view s, std::u16string_view firstChars) {
  return !s.empty() && firstChars.find(s.front()) != std::u16string_view::npos;
}

constexpr bool OperatorsNameBuiltins() {
  for (const auto& op : kOperators) {
    const size_t index = static_cast<size_t>(-op.functionId - 1);
    if (op.functionId >= 0 || index >= kBaseFunctions.size()) return false;
    const auto& row = kBaseFunctions[index];
    if (!row.name.starts_with(u"SYS_") || row.argmin != op.ArgsNeed) return false;
    if (op.ReqBoolArg && !op.AllowBoolArg) return false;
  }
  return true;
}
static_assert(OperatorsNameBuiltins(), "every operator must become a SYS_ built-in taking its operands");

}  // namespace

const TZoOperatorInfo* FindOperatorInfo(std::u16string_view symbol) {
  if (symbol == kOpenBracket.symbol) return &kOpenBracket;
  if (symbol == kCloseBracket.symbol) return &kCloseBracket;
  for (const auto& op : kOperators)
    if (op.symbol == symbol) return &op;
  return nullptr;
}

std::u16string_view OperatorFunctionName(const TZoOperatorInfo& info) {
  const auto* row = BaseFunctionById(info.functionId);
  return row ? row->name : std::u16string_view{};
}

bool OperatorMayFollow(std::u16string_view prevOp, std::u16string_view op) {
  // After a binary arithmetic operator only an operand, "(" or a sign.
  if (BeginsWithOneOf(prevOp, u"%*+-/"))
    return !OneOf(op, {u"&&", u"||", u"<=", u"=>", u">=", u"<>", u"!=", u":=", u")"}) &&
           !BeginsWithOneOf(op, u"!%*+-/<=>");
  if (OneOf(prevOp, {u"&&", u"||"})) return OneOf(op, {u"!", u"("});
  if (OneOf(prevOp, {u"<", u">", u"=", u"<=", u">=", u"=>", u"<>", u"!=", u":="}))
    return OneOf(op, {u"(", u"u+", u"u-"});
  if (OneOf(prevOp, {u"u+", u"u-"})) return op == u"(";
  if (prevOp == u"!") return OneOf(op, {u"!", u"("});
  if (prevOp == u"(") return OneOf(op, {u"u+", u"u-", u"!", u"("});
  if (prevOp == u")") return !OneOf(op, {u"u+", u"u-", u"!", u"("});
  return true;
}

bool SignAllowedAfter(std::u16string_view op) {
  return OneOf(op, {u"%", u"*", u"/", u"+", u"-", u"(", u"<", u">", u"=", u"<=", u">=", u"=>", u"<>", u"!=", u":="});
}

}  // namespace zortf

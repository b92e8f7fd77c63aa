// Reading the arguments of a built-in: the class and type checks with the function's messages, and
// the copies the function works on.
#include "expr/builtin_call.h"

#include <algorithm>

#include "expr/function_table.h"

namespace zortf {

namespace {

// How the single-operand messages name a data type.
const char16_t* TypeKind(TZoDataType type) {
  switch (type) {
    case zodtString:
      return u"string";
    case zodtNumber:
      return u"numeric";
    case zodtBoolean:
      return u"boolean";
    case zodtDateTime:
      return u"date/time";
    default:
      return u"unknown";
  }
}

String FunctionName(int32_t id) { return String(BaseFunctionById(id)->name); }

}  // namespace

TZoOperands TZoBuiltinCall::Operands(std::span<const TZoOperandRule> rules) const {
  const size_t present = std::min({rules.size(), args.size(), TZoOperands{}.size()});
  for (size_t i = 0; i < present; ++i) {
    if (!IsValueObject(args[i])) throw Exception(String(rules[i].unknown) + expr);
    if (ValueDataType(args[i]) != rules[i].type) throw Exception(String(rules[i].expected) + expr);
  }
  TZoOperands copies{};
  for (size_t i = 0; i < present; ++i) copies[i] = &Copy(*args[i], rules[i].type);
  return copies;
}

String TZoBuiltinCall::SoleOperandUnknown(int32_t id) const {
  return u"Operand type unknown. Function \"" + FunctionName(id) + u"\", expression " + expr;
}

const TZoReportVariable& TZoBuiltinCall::SoleOperand(int32_t id, TZoDataType type) const {
  const TObject* arg = args[0];
  if (!IsValueObject(arg)) throw Exception(SoleOperandUnknown(id));
  if (ValueDataType(arg) != type)
    throw Exception(u"Operand of " + String(TypeKind(type)) + u" type expected. Function \"" + FunctionName(id) +
                    u"\", expression " + expr);
  return Copy(*arg, type);
}

}  // namespace zortf

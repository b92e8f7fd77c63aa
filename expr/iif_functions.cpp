// IIF(c, a, b). Its condition is checked and taken by the marker SYS_IIF_TEST that the compiler
// writes after c; the machine then evaluates a or b, and IIF receives the other one as nothing.
#include "expr/builtin_call.h"

namespace zortf {

void ApplyIifTest(const TZoBuiltinCall& call) {
  const TObject* c = call.args[0];
  if (!IsValueObject(c)) throw Exception(u"First operand type unknown. Function \"IIF\", expression " + call.expr);
  if (ValueDataType(c) != zodtBoolean)
    throw Exception(u"First operand of boolean type expected in function \"IIF\", expression " + call.expr);
  CopyValueByType(*c, *call.result, zodtBoolean);
}

void ApplyIif(const TZoBuiltinCall& call) {
  const auto* condition = dynamic_cast<const TZoReportVariable*>(call.args[0]);
  const bool taken = condition && condition->AsBoolean();
  const TObject* chosen = call.args[taken ? 1 : 2];
  // A value that is nothing (a function yielding none) leaves the result empty and of unknown type.
  if (!chosen) return;
  if (!IsValueObject(chosen))
    throw Exception(String(taken ? u"Second" : u"Third") + u" operand type unknown. Function \"IIF\", expression " +
                    call.expr);
  CopyValueByType(*chosen, *call.result, ValueDataType(chosen));
}

}  // namespace zortf

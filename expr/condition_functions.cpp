// The condition functions IF, WHILE and ELSIF as values, which the IF and ELSIF commands and the
// while-scans take the truth of, and SET, the function form of the assignment.
#include "expr/builtin_call.h"
#include "expr/builtin_ids.h"
#include "platform/dataset.h"

namespace zortf {

// No type check: a field is false once its dataset is past its end, whatever it holds, and
// otherwise its Boolean value; a report variable is true when it holds TrueValue or "TRUE" in any
// case. Any other argument (a picture or stream of an application's function, nothing) has no
// truth and is refused as of unknown type.
void ApplyCondition(const TZoBuiltinCall& call, int32_t id) {
  const TObject* x = call.args[0];
  if (const auto* field = dynamic_cast<const TField*>(x))
    call.result->SetAsBoolean(!field->DataSet().Eof() && field->AsBoolean());
  else if (const auto* v = dynamic_cast<const TZoReportVariable*>(x))
    call.result->SetAsBoolean(v->AsBoolean());
  else
    throw Exception(call.SoleOperandUnknown(id));
}

// SET(v, x) does what v := x does, with messages of its own: v must be a named variable, which
// takes the value and the type of x.
void ApplySet(const TZoBuiltinCall& call) {
  auto* target = dynamic_cast<TZoReportVariable*>(call.args[0]);
  if (!target)
    throw EIllegalFunctionUse(u"Illegal function use: " + call.expr +
                              u" - variable expected as a first argument of function \"SET\"");
  if (target->Local() || Trim(target->Name()).empty())
    throw EIllegalFunctionUse(u"Illegal function use: " + call.expr +
                              u" - variable identifier expected as a first argument of function \"SET\"");
  const TObject* x = call.args[1];
  if (!IsValueObject(x)) throw Exception(u"Second operand type unknown. Function \"SET\", expression " + call.expr);
  const TZoDataType type = ValueDataType(x);
  if (type == zodtUnknown) throw Exception(u"Operand type unknown. Function \"SET\", expression " + call.expr);
  CopyValueByType(*x, *target, type);
}

}  // namespace zortf

// The aggregates SUM, CTN and CTS, which add to a report variable (the accumulator), and VAR, which
// declares report variables. Each is prepared before it is applied, also inside an IIF value that
// is not evaluated: VAR creates its missing variables, SUM, CTN and CTS create their accumulator
// and restart it, unless NORESET is given, at the first repetition of their block. Whole numbers
// are added as 64-bit integers, others in Extended; a sum beyond either range is an error.
#include <cmath>
#include <optional>
#include <variant>

#include "expr/builtin_ids.h"
#include "expr/checked_arithmetic.h"
#include "expr/evaluation.h"
#include "expr/expression_machine.h"
#include "expr/function_table.h"
#include "expr/report_variables.h"
#include "platform/dataset.h"

namespace zortf {

namespace {

// arg as a handle on a named variable (a report variable identifier), or none.
TZoReportVariable* NamedVariable(TObject* arg) {
  auto* v = dynamic_cast<TZoReportVariable*>(arg);
  return v && !v->Local() && !IsBlank(v->Name()) ? v : nullptr;
}

String FunctionName(int32_t id) { return String(BaseFunctionById(id)->name); }

// How the overflow messages name the function: `Function "SUM"`.
String FunctionWhere(int32_t id) { return u"Function \"" + FunctionName(id) + u"\""; }

}  // namespace

void TZoExpressionMachine::PrepareAggregate(int32_t id, const TZoUDFArgs& args, const String& expr) {
  if (id == fnVar) {
    for (TObject* arg : args)
      if (!NamedVariable(arg))
        throw EIllegalFunctionUse(u"Illegal function use: " + expr +
                                  u" - VAR function may be used only with variable identifiers");
    for (TObject* arg : args) {
      const String& name = NamedVariable(arg)->Name();
      if (host_.GetVarNumber(name) <= 0) host_.AddVar(name, String(), zodtString);
    }
    return;
  }
  if (!IsAccumulating(id)) return;
  const auto* value = dynamic_cast<const TZoReportVariable*>(args[0]);
  if (value && !value->Local() && host_.GetVarNumber(value->Name()) <= 0)
    throw EIllegalFunctionUse(u"Illegal function use: " + expr + u" - report variable " + value->Name() +
                              u" not found");
  TZoReportVariable* accumulator = NamedVariable(args[1]);
  if (!accumulator)
    throw EIllegalFunctionUse(u"Illegal function use: " + expr +
                              u" - variable identifier expected as a second argument of function \"" +
                              FunctionName(id) + u"\"");
  // Zero has no decimal separator to exchange.
  if (host_.GetVarNumber(accumulator->Name()) <= 0) host_.AddVar(accumulator->Name(), ZoNumberText(0.0, u'.'), zodtNumber);
  const bool restarts = !(args.size() == 3 && IsNoResetKeyword(args[2]));
  if (restarts && host_.AccumulatorsRestart()) accumulator->SetAsInteger(0);
}

void TZoExpressionMachine::ApplyAggregate(int32_t id, const TZoUDFArgs& args, const String& expr) {
  TZoReportVariable& accumulator = *NamedVariable(args[1]);
  const std::optional<int64_t> wholeSum = accumulator.IntegerValue();
  const Extended sum = wholeSum ? 0 : accumulator.AsFloat();
  // What is added: nothing (0), 1 for a value counted, or the value SUM adds, whole where it is one.
  std::optional<int64_t> whole = 0;
  Extended addend = 0;
  if (const auto* field = dynamic_cast<const TField*>(args[0])) {
    if (!field->DataSet().Eof()) {
      if (id == fnSum) {
        if (const auto* integer = std::get_if<int64_t>(&field->Value())) {
          whole = *integer;
        } else if (!field->IsNull()) {
          whole.reset();
          addend = field->AsFloat();
        }
      } else if (id == fnCtn ? field->AsFloat() != 0 : !Trim(field->AsString()).empty()) {
        whole = 1;
      }
    }
  } else if (const auto* value = dynamic_cast<const TZoReportVariable*>(args[0])) {
    if (id == fnSum) {
      whole = value->IntegerValue();
      if (!whole) addend = value->AsFloat();
    } else if (id == fnCtn ? value->AsFloat() != 0 : !Trim(value->AsString()).empty()) {
      whole = 1;
    }
  } else {
    throw Exception(u"Operand type unknown. Function \"" + FunctionName(id) + u"\", expression " + expr);
  }
  if (wholeSum && whole) {
    const std::optional<int64_t> total = CheckedAdd(*wholeSum, *whole);
    if (!total) RaiseOverflow(TZoOverflow::Integer, FunctionWhere(id), expr);
    accumulator.SetAsInteger(*total);
    return;
  }
  const Extended total =
      (wholeSum ? static_cast<Extended>(*wholeSum) : sum) + (whole ? static_cast<Extended>(*whole) : addend);
  if (std::isinf(total)) RaiseOverflow(TZoOverflow::FloatingPoint, FunctionWhere(id), expr);
  accumulator.SetAsFloat(total);
}

}  // namespace zortf

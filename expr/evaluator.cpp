// The expression machine: replays the records of one expression with a stack of objects, applying
// each function to the objects on top of it. An IIF evaluates only its chosen value: the records of
// the other one are passed over, and only the aggregates among them are prepared.
#include <algorithm>

#include "expr/builtin_ids.h"
#include "expr/evaluation.h"
#include "expr/expression_machine.h"
#include "expr/field_references.h"
#include "expr/report_variables.h"
#include "expr/user_function_call.h"
#include "platform/dataset.h"
#include "program/record_kinds.h"

namespace zortf {

namespace {

// The top `count` slots of the stack, bottom first, as the argument array.
void TakeArguments(TZoEvaluation& ev, int32_t count) {
  ev.args.assign(ev.stack.end() - count, ev.stack.end());
}

// Replaces the argument slots by one slot holding `value`.
void ReplaceArguments(TZoEvaluation& ev, int32_t count, TObject* value) {
  ev.stack.resize(ev.stack.size() - static_cast<size_t>(count));
  ev.stack.push_back(value);
}

// The keyword NORESET in the third place of SUM, CTN or CTS becomes a local false value, so it
// never refers to a variable.
void ApplyNoResetRule(int32_t id, const TZoUDFArgs& args) {
  if (!IsAccumulating(id) || args.size() != 3 || !IsNoResetKeyword(args[2])) return;
  auto* keyword = static_cast<TZoReportVariable*>(args[2]);
  keyword->SetLocal(true);
  keyword->SetAsBoolean(false);
}

bool AsBooleanValue(const TObject* o) {
  const auto* v = dynamic_cast<const TZoReportVariable*>(o);
  return v && v->AsBoolean();
}

}  // namespace

bool IsNoResetKeyword(const TObject* arg) {
  const auto* v = dynamic_cast<const TZoReportVariable*>(arg);
  return v && SameTextAscii(Trim(v->Name()), u"NORESET");
}

void TZoExpressionMachine::EvaluateExpression(TZoEvaluation& ev, const String& expr) {
  ev.stack.clear();
  ev.taken.clear();
  ev.function = 0;
  ev.result = nullptr;
  TZoRowContent& c = ev.operand;
  const std::vector<TDataSet*>& dataSets = host_.DataSets();
  for (;;) {
    ReadHeader();
    switch (channel_.LastId()) {
      // The operand records, whose payload commands/data_tags.cpp describes, inside an expression:
      // a variable pushes a handle on the variable, which is read only when a function takes it.
      case rkVariable:
        ReadVariableName(c.Field);
        ev.stack.push_back(ev.temporaries.NewHandle(host_, c.Field));
        break;

      // A literal pushes a local variable holding the literal, typed by the record kind.
      case rkNumberLiteral:
      case rkStringLiteral:
      case rkBooleanLiteral:
      case rkDateLiteral: {
        ReadOperand(c);
        TZoReportVariable* v = ev.temporaries.NewLocal(host_);
        if (channel_.LastId() == rkDateLiteral) {
          v->SetAsDate(ZoParseDate(c.Field));
        } else {
          v->SetAsString(c.Field);
          v->SetDataType(channel_.LastId() == rkNumberLiteral ? zodtNumber : channel_.LastId() == rkStringLiteral ? zodtString : zodtBoolean);
        }
        ev.stack.push_back(v);
        break;
      }

      // A field pushes the field, which shows the dataset's current record; the field is bound into
      // the record the first time the record runs.
      case rkDotField:
      case rkColonField: {
        ReadBoundField(c);
        if (!c.Defined) {
          ResolveField(host_, dataSets, c);
          c.Defined = true;
          channel_.BindOperand(c);
        }
        if (c.DefinedType == rcsimple)
          throw EIllegalFunctionUse(u"Illegal function use: " + expr + u" - dataset field " + c.Field + u" not found");
        ev.stack.push_back(dataSets[static_cast<size_t>(host_.DataSetIndex(c.Dalias))]->Fields(c.NField));
        break;
      }

      // Record -15 apply: function argument-count iif position enclosing-function
      // Applies the function to the top argument-count slots, whose place its result takes; after an
      // IIF's condition and true value, the records of the value it does not choose are passed over.
      case rkFuncApply: {
        int32_t apply[layout::Apply::count];
        ReadApply(apply);
        const int32_t id = apply[0], count = apply[1], iif = apply[2];
        TakeArguments(ev, count);
        // SYS_IIF_TRUE and SYS_IIF_FALSE pass their argument through.
        const bool passThrough = id == fnIifTrue || id == fnIifFalse;
        TObject* result = passThrough ? ev.args[0] : NewResultObject(host_, ev.temporaries, id);
        ApplyNoResetRule(id, ev.args);
        ApplyFunction(ev, id, ev.args, passThrough ? nullptr : result, expr);
        ReplaceArguments(ev, count, result);
        ev.function = id;
        ev.result = result;
        if (id == fnIifTest) {
          if (AsBooleanValue(result))
            ev.taken.push_back(iif);
          else
            SkipToMarker(ev, fnIifTrue, iif, expr);
        } else if (id == fnIifTrue && std::find(ev.taken.begin(), ev.taken.end(), iif) != ev.taken.end()) {
          SkipToMarker(ev, fnIifFalse, iif, expr);
        }
        break;
      }

      // Record -14 expr-end: no payload
      // Ends the expression, whose value is the last application's result.
      case rkExprEnd: ReadTrailer(); return;

      default: throw EIOError(u"Undefined argument in UDF");
    }
  }
}

void TZoExpressionMachine::SkipToMarker(TZoEvaluation& ev, int32_t marker, int32_t iifNumber, const String& expr) {
  TZoRowContent& c = ev.operand;
  for (;;) {
    ReadHeader();
    switch (channel_.LastId()) {
      // An application takes its slots and leaves nothing; a built-in among them is only prepared.
      case rkFuncApply: {
        int32_t apply[layout::Apply::count];
        ReadApply(apply);
        const int32_t id = apply[0], count = apply[1], iif = apply[2];
        TakeArguments(ev, count);
        if (id < 0) {
          ApplyNoResetRule(id, ev.args);
          PrepareAggregate(id, ev.args, expr);
        }
        ReplaceArguments(ev, count, nullptr);
        if (id == marker && iif == iifNumber) return;
        break;
      }
      // Names matter to the preparation of aggregates: variables are handles as in an evaluation;
      // literals are empty, fields nothing, and no field is looked up.
      case rkVariable:
        ReadOperand(c);
        ev.stack.push_back(ev.temporaries.NewHandle(host_, c.Field));
        break;
      case rkNumberLiteral:
      case rkStringLiteral:
      case rkBooleanLiteral:
      case rkDateLiteral:
        ReadOperand(c);
        ev.stack.push_back(ev.temporaries.NewLocal(host_));
        break;
      case rkDotField:
      case rkColonField:
        ReadOperand(c);
        ev.stack.push_back(nullptr);
        break;
      // Only a marker the compiler did not write could lead past the expression.
      case rkExprEnd:
        if (marker == 0) {
          ReadTrailer();
          return;
        }
        throw EIOError(u"Undefined argument in UDF");
      case rkEnd: throw EIOError(u"Undefined argument in UDF");
      default: channel_.Reader().PassOver(); break;
    }
  }
}

void TZoExpressionMachine::ApplyFunction(TZoEvaluation& ev, int32_t id, const TZoUDFArgs& args, TObject* result,
                                         const String& expr) {
  if (id >= 0) {
    CallUserFunction(host_, id, args, result, expr);
    return;
  }
  PrepareAggregate(id, args, expr);
  ApplyBuiltin(ev, id, args, result, expr);
}

}  // namespace zortf

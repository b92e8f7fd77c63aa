// The operator functions. Argument 0 is the right operand R, argument 1 the left operand L, because
// the function form of an operator lists its right operand first.
#include "expr/operator_functions.h"

#include <cmath>

#include "expr/builtin_call.h"

namespace zortf {

namespace {

bool DayNumberType(TZoDataType t) { return t == zodtNumber || t == zodtDateTime; }

bool Accepts(TZoOperandTypes types, TZoDataType l, TZoDataType r) {
  switch (types) {
    case TZoOperandTypes::BothBoolean: return l == zodtBoolean && r == zodtBoolean;
    case TZoOperandTypes::EqualTypes: return l == r;
    case TZoOperandTypes::BothNumbers: return l == zodtNumber && r == zodtNumber;
    case TZoOperandTypes::Addition:
      return (l == zodtString && r == zodtString) || (DayNumberType(l) && DayNumberType(r));
    case TZoOperandTypes::Subtraction: return DayNumberType(l) && DayNumberType(r);
    case TZoOperandTypes::Number: return r == zodtNumber;
    case TZoOperandTypes::Boolean: return r == zodtBoolean;
  }
  return false;
}

[[noreturn]] void Raise(const char16_t* what, const TZoOperatorRule& rule, const String& expr) {
  throw Exception(what + String(rule.operation) + u", expression " + expr);
}

// -1, 0 or 1 as l is below, equal to or above r: Booleans with false below true, strings by UTF-16
// code units, numbers and date-times as floating day numbers.
int Compare(const TZoReportVariable& l, const TZoReportVariable& r, TZoDataType type) {
  auto order = [](const auto& a, const auto& b) { return a < b ? -1 : b < a ? 1 : 0; };
  switch (type) {
    case zodtBoolean: return order(l.AsBoolean(), r.AsBoolean());
    case zodtString: return order(l.AsString(), r.AsString());
    case zodtNumber: return order(l.AsFloat(), r.AsFloat());
    case zodtDateTime: return order(l.AsDateTime(), r.AsDateTime());
    default: return 0;
  }
}

// A number or a date-time as a day number.
Extended DayNumber(const TZoReportVariable& v, TZoDataType type) {
  return type == zodtDateTime ? static_cast<Extended>(v.AsDateTime()) : v.AsFloat();
}

void ApplyUnary(int32_t id, const TZoReportVariable& x, TZoReportVariable& out) {
  if (id == fnSysNot)
    out.SetAsBoolean(!x.AsBoolean());
  else
    out.SetAsFloat(id == fnSysUMinus ? -x.AsFloat() : x.AsFloat());
}

void ApplyBinary(int32_t id, const TZoReportVariable& l, TZoDataType tl, const TZoReportVariable& r, TZoDataType tr,
                 TZoReportVariable& out) {
  switch (id) {
    case fnSysAnd: out.SetAsBoolean(l.AsBoolean() && r.AsBoolean()); break;
    case fnSysOr: out.SetAsBoolean(l.AsBoolean() || r.AsBoolean()); break;
    case fnSysLtEq: out.SetAsBoolean(Compare(l, r, tl) <= 0); break;
    case fnSysGtEq: out.SetAsBoolean(Compare(l, r, tl) >= 0); break;
    case fnSysNotEq: out.SetAsBoolean(Compare(l, r, tl) != 0); break;
    case fnSysGt: out.SetAsBoolean(Compare(l, r, tl) > 0); break;
    case fnSysLt: out.SetAsBoolean(Compare(l, r, tl) < 0); break;
    case fnSysEq: out.SetAsBoolean(Compare(l, r, tl) == 0); break;
    case fnSysMult: out.SetAsFloat(l.AsFloat() * r.AsFloat()); break;
    case fnSysDiv: out.SetAsFloat(l.AsFloat() / r.AsFloat()); break;
    case fnSysPercent: {
      const Extended a = l.AsFloat(), b = r.AsFloat();
      out.SetAsFloat(a - std::trunc(a / b) * b);
      break;
    }
    case fnSysAdd:
      if (tl == zodtString)
        out.SetAsString(l.AsString() + r.AsString());
      else if (tl == zodtNumber && tr == zodtNumber)
        out.SetAsFloat(l.AsFloat() + r.AsFloat());
      else
        out.SetAsDateTime(static_cast<TDateTime>(DayNumber(l, tl) + DayNumber(r, tr)));
      break;
    case fnSysSub:
      if (tl == zodtNumber && tr == zodtNumber)
        out.SetAsFloat(l.AsFloat() - r.AsFloat());
      else
        out.SetAsDateTime(static_cast<TDateTime>(DayNumber(l, tl) - DayNumber(r, tr)));
      break;
    default: break;
  }
}

}  // namespace

bool ApplyOperator(const TZoBuiltinCall& call, int32_t id) {
  const TZoOperatorRule* rule = OperatorRule(id);
  if (!rule) return false;
  const bool binary = rule->arity == 2;
  const TObject* right = call.args[0];
  const TObject* left = binary ? call.args[1] : right;
  if (!IsValueObject(right) || !IsValueObject(left)) Raise(u"Operand type unknown. Operation ", *rule, call.expr);
  const TZoDataType tr = ValueDataType(right);
  const TZoDataType tl = binary ? ValueDataType(left) : tr;
  const bool unknown = tr == zodtUnknown || tl == zodtUnknown;
  const bool accepted = Accepts(rule->operands, tl, tr);
  if (rule->order == TZoTypeCheckOrder::UnknownFirst && unknown)
    Raise(u"Operand type unknown. Operation ", *rule, call.expr);
  if (!accepted) Raise(u"Operator/operand type mismatch. Operation ", *rule, call.expr);
  if (unknown) Raise(u"Operand type unknown. Operation ", *rule, call.expr);

  const TZoReportVariable& r = call.Copy(*right, tr);
  if ((id == fnSysDiv || id == fnSysPercent) && r.AsFloat() == 0)
    Raise(u"Division by zero. Operation ", *rule, call.expr);
  if (binary)
    ApplyBinary(id, call.Copy(*left, tl), tl, r, tr, *call.result);
  else
    ApplyUnary(id, r, *call.result);
  return true;
}

void ApplyAssignment(const TZoBuiltinCall& call) {
  const TObject* right = call.args[0];
  auto* target = dynamic_cast<TZoReportVariable*>(call.args[1]);
  if (!target)
    throw EIllegalFunctionUse(u"Illegal expression: " + call.expr +
                              u" - variable expected as a left argument of operation \":=\"");
  if (target->Local() || Trim(target->Name()).empty())
    throw EIllegalFunctionUse(u"Illegal expression: " + call.expr +
                              u" - variable identifier expected as a left argument of operation \":=\"");
  const TZoDataType type = IsValueObject(right) ? ValueDataType(right) : zodtUnknown;
  if (type == zodtUnknown) throw Exception(u"Right argument type unknown. Operation \":=\", expression " + call.expr);
  CopyValueByType(*right, *target, type);
}

}  // namespace zortf

// The operator functions. Argument 0 is the right operand R, argument 1 the left operand L, because
// the function form of an operator lists its right operand first. Two whole numbers (numbers whose
// stored text is an integer) are added, subtracted, multiplied, divided without remainder and
// compared as 64-bit integers; other numbers in Extended. A result beyond the range of its type is
// an error naming the expression, never a wrapped number nor an infinity.
#include "expr/operator_functions.h"

#include <cmath>
#include <optional>

#include "expr/builtin_call.h"
#include "expr/checked_arithmetic.h"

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

// A result's value; none, a result beyond 64 bits, raises the integer overflow.
int64_t Whole(std::optional<int64_t> value, const TZoOperatorRule& rule, const String& expr) {
  if (!value) RaiseOverflow(TZoOverflow::Integer, u"Operation " + String(rule.operation), expr);
  return *value;
}

// A result's value; an infinite one raises the floating-point overflow.
Extended Finite(Extended value, const TZoOperatorRule& rule, const String& expr) {
  if (std::isinf(value)) RaiseOverflow(TZoOverflow::FloatingPoint, u"Operation " + String(rule.operation), expr);
  return value;
}

struct WholePair {
  int64_t l, r;
};

// Both numbers as whole numbers, when both are.
std::optional<WholePair> WholeNumbers(const TZoReportVariable& l, const TZoReportVariable& r) {
  const std::optional<int64_t> a = l.IntegerValue();
  if (!a) return std::nullopt;
  const std::optional<int64_t> b = r.IntegerValue();
  if (!b) return std::nullopt;
  return WholePair{*a, *b};
}

// -1, 0 or 1 as l is below, equal to or above r: Booleans with false below true, strings by UTF-16
// code units, whole numbers as integers, other numbers and date-times as floating day numbers.
int Compare(const TZoReportVariable& l, const TZoReportVariable& r, TZoDataType type) {
  auto order = [](const auto& a, const auto& b) { return a < b ? -1 : b < a ? 1 : 0; };
  switch (type) {
    case zodtBoolean: return order(l.AsBoolean(), r.AsBoolean());
    case zodtString: return order(l.AsString(), r.AsString());
    case zodtNumber:
      if (const auto w = WholeNumbers(l, r)) return order(w->l, w->r);
      return order(l.AsFloat(), r.AsFloat());
    case zodtDateTime: return order(l.AsDateTime(), r.AsDateTime());
    default: return 0;
  }
}

// A number or a date-time as a day number.
Extended DayNumber(const TZoReportVariable& v, TZoDataType type) {
  return type == zodtDateTime ? static_cast<Extended>(v.AsDateTime()) : v.AsFloat();
}

// a op b for whole numbers, b not 0 for "/" and "%"; none where the quotient has a fraction, which
// is then taken in Extended. % truncates toward zero, so the remainder has the sign of a.
std::optional<int64_t> WholeArithmetic(int32_t id, int64_t a, int64_t b, const TZoOperatorRule& rule,
                                       const String& expr) {
  switch (id) {
    case fnSysMult: return Whole(CheckedMul(a, b), rule, expr);
    case fnSysAdd: return Whole(CheckedAdd(a, b), rule, expr);
    case fnSysSub: return Whole(CheckedSub(a, b), rule, expr);
    // By -1 apart: the lowest value has no quotient nor remainder by it in 64 bits.
    case fnSysDiv:
      if (b == -1) return Whole(CheckedNegate(a), rule, expr);
      if (a % b != 0) return std::nullopt;
      return a / b;
    case fnSysPercent: return b == -1 ? 0 : a % b;
    default: return std::nullopt;
  }
}

Extended FloatArithmetic(int32_t id, Extended a, Extended b) {
  switch (id) {
    case fnSysMult: return a * b;
    case fnSysDiv: return a / b;
    case fnSysPercent: return a - std::trunc(a / b) * b;
    case fnSysAdd: return a + b;
    default: return a - b;
  }
}

// The arithmetic operators on two numbers.
void ApplyArithmetic(int32_t id, const TZoReportVariable& l, const TZoReportVariable& r, const TZoOperatorRule& rule,
                     const String& expr, TZoReportVariable& out) {
  if (const auto w = WholeNumbers(l, r))
    if (const auto value = WholeArithmetic(id, w->l, w->r, rule, expr)) {
      out.SetAsInteger(*value);
      return;
    }
  out.SetAsFloat(Finite(FloatArithmetic(id, l.AsFloat(), r.AsFloat()), rule, expr));
}

void ApplyUnary(int32_t id, const TZoReportVariable& x, const TZoOperatorRule& rule, const String& expr,
                TZoReportVariable& out) {
  if (id == fnSysNot) {
    out.SetAsBoolean(!x.AsBoolean());
  } else if (const std::optional<int64_t> whole = x.IntegerValue()) {
    out.SetAsInteger(id == fnSysUMinus ? Whole(CheckedNegate(*whole), rule, expr) : *whole);
  } else {
    out.SetAsFloat(id == fnSysUMinus ? -x.AsFloat() : x.AsFloat());
  }
}

void ApplyBinary(int32_t id, const TZoReportVariable& l, TZoDataType tl, const TZoReportVariable& r, TZoDataType tr,
                 const TZoOperatorRule& rule, const String& expr, TZoReportVariable& out) {
  switch (id) {
    case fnSysAnd: out.SetAsBoolean(l.AsBoolean() && r.AsBoolean()); break;
    case fnSysOr: out.SetAsBoolean(l.AsBoolean() || r.AsBoolean()); break;
    case fnSysLtEq: out.SetAsBoolean(Compare(l, r, tl) <= 0); break;
    case fnSysGtEq: out.SetAsBoolean(Compare(l, r, tl) >= 0); break;
    case fnSysNotEq: out.SetAsBoolean(Compare(l, r, tl) != 0); break;
    case fnSysGt: out.SetAsBoolean(Compare(l, r, tl) > 0); break;
    case fnSysLt: out.SetAsBoolean(Compare(l, r, tl) < 0); break;
    case fnSysEq: out.SetAsBoolean(Compare(l, r, tl) == 0); break;
    case fnSysMult:
    case fnSysDiv:
    case fnSysPercent: ApplyArithmetic(id, l, r, rule, expr, out); break;
    case fnSysAdd:
      if (tl == zodtString)
        out.SetAsString(l.AsString() + r.AsString());
      else if (tl == zodtNumber && tr == zodtNumber)
        ApplyArithmetic(id, l, r, rule, expr, out);
      else
        out.SetAsDateTime(static_cast<TDateTime>(Finite(DayNumber(l, tl) + DayNumber(r, tr), rule, expr)));
      break;
    case fnSysSub:
      if (tl == zodtNumber && tr == zodtNumber)
        ApplyArithmetic(id, l, r, rule, expr, out);
      else
        out.SetAsDateTime(static_cast<TDateTime>(Finite(DayNumber(l, tl) - DayNumber(r, tr), rule, expr)));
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
    ApplyBinary(id, call.Copy(*left, tl), tl, r, tr, *rule, call.expr, *call.result);
  else
    ApplyUnary(id, r, *rule, call.expr, *call.result);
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

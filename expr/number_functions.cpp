// The number functions: STR and VAL between numbers and text, INT, FRAC, ROUND, POWER, INTPOWER,
// and FORMATFLOAT. Whole numbers keep their 64 bits through STR, VAL, INT, FRAC and ROUND; other
// arithmetic is done in Extended precision, its results stored as the text of up to 15 significant
// digits.
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "expr/builtin_call.h"
#include "expr/builtin_ids.h"
#include "expr/checked_arithmetic.h"
#include "expr/expression_host.h"

namespace zortf {

namespace {

constexpr TZoOperandRule kStrOperands[] = {
    {zodtNumber, u"First operand type unknown. Functions \"STR\", expression ",
     u"First operand of numeric type expected in function \"STR\", expression "},
    {zodtNumber, u"Second operand type unknown. Function \"STR\", expression ",
     u"Second operand of numeric type expected in functions \"STR\", expression "},
    {zodtNumber, u"Third operand type unknown. Function \"STR\", expression ",
     u"Third operand of numeric type expected in function \"STR\", expression "},
};

constexpr TZoOperandRule kRoundOperands[] = {
    {zodtNumber, u"First operand type unknown. Functions \"ROUND\", expression ",
     u"First operand of numeric type expected in function \"ROUND\", expression "},
    {zodtNumber, u"Second operand type unknown. Function \"ROUND\", expression ",
     u"Second operand of numeric type expected in functions \"ROUND\", expression "},
};

constexpr TZoOperandRule kPowerOperands[] = {
    {zodtNumber, u"First operand type unknown. Functions \"POWER\", expression ",
     u"First operand of numeric type expected in function \"POWER\", expression "},
    {zodtNumber, u"Second operand type unknown. Function \"POWER\", expression ",
     u"Second operand of numeric type expected in functions \"POWER\", expression "},
};

// The type check of n accepts any number; a fractional one fails when it is read as an integer.
constexpr TZoOperandRule kIntPowerOperands[] = {
    {zodtNumber, u"First operand type unknown. Functions \"INTPOWER\", expression ",
     u"First operand of numeric type expected in function \"INTPOWER\", expression "},
    {zodtNumber, u"Second operand type unknown. Function \"INTPOWER\", expression ",
     u"Second operand of integer numeric type expected in functions \"INTPOWER\", expression "},
};

// The messages name the function FLOATFORMAT.
constexpr TZoOperandRule kFormatFloatOperands[] = {
    {zodtString, u"First operand type unknown. Functions \"FLOATFORMAT\", expression ",
     u"First operand of string type expected in function \"FLOATFORMAT\", expression "},
    {zodtNumber, u"Second operand type unknown. Function \"FLOATFORMAT\", expression ",
     u"Second operand of numeric type expected in functions \"FLOATFORMAT\", expression "},
};

// From this magnitude on (2^119) STR writes scientific notation.
constexpr Extended kScientificFrom = 0x1p119L;

// The settings of the texts STR writes: "." as the decimal point.
const TFormatSettings& DotSettings() {
  static const TFormatSettings settings;
  return settings;
}

// A value that is no number (NaN) or beyond Extended raises the platform's floating-point error.
Extended Finite(Extended value) {
  if (std::isnan(value)) throw EInvalidOp();
  if (std::isinf(value)) throw EOverflow();
  return value;
}

// base to the power n by binary exponentiation; for a negative n the reciprocal, where a zero
// raises the division by zero.
Extended IntPower(Extended base, int64_t n) {
  uint64_t y = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  Extended result = 1;
  while (y > 0) {
    while (y % 2 == 0) {
      y /= 2;
      base *= base;
    }
    --y;
    result *= base;
  }
  if (n >= 0) return result;
  if (result == 0) throw EZeroDivide();
  return 1 / result;
}

// x rounded half away from zero to `digits` places after the point (before it when negative). The
// fraction of the scaled value is compared with 0.5 as a double, so 2.675 * 100, which is 267.5 in
// Extended, rounds up. A scaled value of 2^31 or more is truncated in Extended like any other: at
// and above 2^63 it has no fraction left and stays as it is.
Extended RoundHalfAway(Extended x, int64_t digits) {
  const Extended sign = x < 0 ? -1 : 1;
  x = std::fabs(x);
  if (digits == 0) {
    const Extended t = std::trunc(x);
    const double f = static_cast<double>(x - t);
    return (f >= 0.5 ? t + 1 : t) * sign;
  }
  const Extended scaled = x * IntPower(10, digits);
  // More places than Extended holds: nothing to round.
  if (!std::isfinite(scaled)) return x * sign;
  const Extended t = std::trunc(scaled);
  const double f = static_cast<double>(scaled - t);
  const Extended r = f >= 0.5 ? t + 1 : t;
  if (r == 0) return 0;
  return IntPower(10, -digits) * sign * r;
}

// base to the power exponent: whole exponents by binary exponentiation, others as
// e^(exponent * ln base).
Extended Power(Extended base, Extended exponent) {
  if (exponent == 0) return 1;
  if (base == 0 && exponent > 0) return 0;
  if (exponent == std::trunc(exponent) && std::fabs(exponent) <= 2147483647)
    return IntPower(base, static_cast<int64_t>(exponent));
  if (base == 0) throw EZeroDivide();
  return std::exp(exponent * std::log(base));
}

// STR's text of x with decimals places: fixed notation, or for negative decimals and magnitudes of
// 2^119 and more the exponent form of 15 significant digits ("1.23450000000000E+40").
String StrText(Extended x, int64_t decimals) {
  if (decimals < 0 || std::fabs(x) >= kScientificFrom) return FloatToStrF(x, ffExponent, 15, 2, DotSettings());
  return FloatToFixed(x, static_cast<int>(std::min<int64_t>(decimals, INT_MAX)), DotSettings());
}

// STR's text of a whole number with decimals places, decimals 0 or more: its digits, and as many
// zeros after the point.
String StrText(int64_t x, int64_t decimals) {
  String text = IntToStr(x);
  if (decimals > 0) {
    text += u'.';
    text.append(static_cast<size_t>(decimals), u'0');
  }
  return text;
}

// A whole number x rounded half away from zero to `digits` places before the point (digits
// negative); none where the result is beyond 64 bits.
std::optional<int64_t> RoundWholeHalfAway(int64_t x, int64_t digits) {
  if (digits >= 0) return x;
  // 10^19 is the largest power of ten in 64 unsigned bits; every whole number is below half of 10^20.
  if (digits < -19) return 0;
  uint64_t unit = 1;
  for (int64_t i = 0; i < -digits; ++i) unit *= 10;
  const uint64_t magnitude = x < 0 ? 0 - static_cast<uint64_t>(x) : static_cast<uint64_t>(x);
  const uint64_t rest = magnitude % unit;
  const uint64_t rounded = magnitude - rest + (rest >= unit - rest ? unit : 0);
  const uint64_t limit = x < 0 ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  if (rounded > limit) return std::nullopt;
  return static_cast<int64_t>(x < 0 ? 0 - rounded : rounded);
}

}  // namespace

// STR(x[, width[, decimals]]). With x alone: the general form of up to 15 significant digits, the
// component's decimal separator written as "."; with a width: fixed notation right-aligned to the
// width, never cut. A whole x is written with all its digits in both.
void ApplyStr(const TZoBuiltinCall& call, Char ownSeparator) {
  const TZoOperands op = call.Operands(kStrOperands);
  const std::optional<int64_t> whole = op[0]->IntegerValue();
  const Extended x = whole ? static_cast<Extended>(*whole) : op[0]->AsFloat();
  if (!op[1]) {
    call.result->SetAsString(whole ? IntToStr(*whole) : Trim(ZoNumberText(x, ownSeparator)));
    return;
  }
  const int64_t width = op[1]->AsInteger();
  const int64_t decimals = op[2] ? op[2]->AsInteger() : 0;
  const int64_t limit = call.host.Limits().MaxStrWidth;
  if (width > limit) RaiseLimit(u"STR width " + IntToStr(width), limit, u"MaxStrWidth");
  if (decimals > limit) RaiseLimit(u"STR decimals " + IntToStr(decimals), limit, u"MaxStrWidth");
  String text = whole && decimals >= 0 ? StrText(*whole, decimals) : StrText(x, decimals);
  if (width > static_cast<int64_t>(text.size())) text.insert(0, static_cast<size_t>(width) - text.size(), u' ');
  call.result->SetAsString(text);
}

// VAL(s): the component's decimal separator is read as "."; a text that is not a number in full
// gives 0, one of a whole number of 64 bits that number.
void ApplyVal(const TZoBuiltinCall& call, Char ownSeparator) {
  String s = call.SoleOperand(fnVal, zodtString).AsString();
  if (ownSeparator != u'.') {
    const size_t at = s.find(ownSeparator);
    if (at != String::npos) s[at] = u'.';
  }
  if (const std::optional<int64_t> whole = ZoWholeNumber(s)) {
    call.result->SetAsInteger(*whole);
    return;
  }
  Extended value = 0;
  ValFloat(s, value);
  call.result->SetAsFloat(value);
}

// INT(x) truncates toward zero; FRAC(x) is what INT leaves, with the sign of x.
void ApplyTruncation(const TZoBuiltinCall& call, int32_t id) {
  const TZoReportVariable& operand = call.SoleOperand(id, zodtNumber);
  if (const std::optional<int64_t> whole = operand.IntegerValue()) {
    call.result->SetAsInteger(id == fnInt ? *whole : 0);
    return;
  }
  const Extended x = operand.AsFloat();
  call.result->SetAsFloat(id == fnInt ? std::trunc(x) : x - std::trunc(x));
}

// ROUND(x[, digits]): digits is read as an integer, 0 when absent. A whole x is rounded as an
// integer; a result beyond 64 bits raises the integer overflow.
void ApplyRound(const TZoBuiltinCall& call) {
  const TZoOperands op = call.Operands(kRoundOperands);
  const std::optional<int64_t> whole = op[0]->IntegerValue();
  const Extended x = whole ? 0 : op[0]->AsFloat();
  const int64_t digits = op[1] ? op[1]->AsInteger() : 0;
  if (!whole) {
    call.result->SetAsFloat(RoundHalfAway(x, digits));
    return;
  }
  const std::optional<int64_t> rounded = RoundWholeHalfAway(*whole, digits);
  if (!rounded) RaiseOverflow(TZoOverflow::Integer, u"Function \"ROUND\"", call.expr);
  call.result->SetAsInteger(*rounded);
}

void ApplyPower(const TZoBuiltinCall& call) {
  const TZoOperands op = call.Operands(kPowerOperands);
  call.result->SetAsFloat(Finite(Power(op[0]->AsFloat(), op[1]->AsFloat())));
}

void ApplyIntPower(const TZoBuiltinCall& call) {
  const TZoOperands op = call.Operands(kIntPowerOperands);
  const Extended base = op[0]->AsFloat();
  call.result->SetAsFloat(Finite(IntPower(base, op[1]->AsInteger())));
}

// FORMATFLOAT(format, x): x through the picture format with the process-wide settings, trimmed.
void ApplyFormatFloat(const TZoBuiltinCall& call) {
  const TZoOperands op = call.Operands(kFormatFloatOperands);
  call.result->SetAsString(Trim(FormatFloat(op[0]->AsString(), op[1]->AsFloat(), FormatSettings())));
}

}  // namespace zortf

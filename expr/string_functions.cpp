// The string functions: TRIM, MID (also named SUBSTR and COPY), UPPER, LOWER and POS. Positions
// and lengths count UTF-16 code units, 1-based.
#include <algorithm>

#include "expr/builtin_call.h"
#include "expr/builtin_ids.h"
#include "platform/case_map.h"

namespace zortf {

namespace {

constexpr TZoOperandRule kMidOperands[] = {
    {zodtString, u"First operand type unknown. Functions \"MID\", \"COPY\", \"SUBSTR\", expression ",
     u"First operand of string type expected in functions \"MID\", \"COPY\", \"SUBSTR\", expression "},
    {zodtNumber, u"Second operand type unknown. Functions \"MID\", \"COPY\", \"SUBSTR\", expression ",
     u"Second operand of numeric type expected in functions \"MID\", \"COPY\", \"SUBSTR\", expression "},
    {zodtNumber, u"Third operand type unknown. Functions \"MID\", \"COPY\", \"SUBSTR\", expression ",
     u"Third operand of numeric type expected in functions \"MID\", \"COPY\", \"SUBSTR\", expression "},
};

constexpr TZoOperandRule kPosOperands[] = {
    {zodtString, u"First operand type unknown. Function \"POS\", expression ",
     u"First operand of string type expected in function \"POS\", expression "},
    {zodtString, u"Second operand type unknown. Functions \"POS\", expression ",
     u"Second operand of string type expected in functions \"POS\", expression "},
};

// Up to count characters of s from position start (below 1 counts as 1), clipped at its end.
String Substring(const String& s, int64_t start, int64_t count) {
  const auto length = static_cast<int64_t>(s.size());
  if (start < 1) start = 1;
  if (count <= 0 || start > length) return String();
  return s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(std::min(count, length - start + 1)));
}

// The tail of s from position start; empty unless 1 <= start <= its length.
String Tail(const String& s, int64_t start) {
  if (start < 1 || start > static_cast<int64_t>(s.size())) return String();
  return s.substr(static_cast<size_t>(start - 1));
}

}  // namespace

void ApplyTrim(const TZoBuiltinCall& call) {
  call.result->SetAsString(Trim(call.SoleOperand(fnTrim, zodtString).AsString()));
}

// MID(s, start[, count]): start and count are read as integers, so a fractional one raises the
// platform's integer conversion error.
void ApplyMid(const TZoBuiltinCall& call) {
  const TZoOperands op = call.Operands(kMidOperands);
  const String s = op[0]->AsString();
  const int64_t start = op[1]->AsInteger();
  call.result->SetAsString(op[2] ? Substring(s, start, op[2]->AsInteger()) : Tail(s, start));
}

// UPPER and LOWER map every letter by the thread locale's rules, not only ASCII ones.
void ApplyCaseMapping(const TZoBuiltinCall& call, int32_t id) {
  const String s = call.SoleOperand(id, zodtString).AsString();
  call.result->SetAsString(id == fnUpper ? AnsiUpperCase(s) : AnsiLowerCase(s));
}

// POS(sub, s): where sub first occurs in s, compared by code units; 0 when it does not or is empty.
void ApplyPos(const TZoBuiltinCall& call) {
  const TZoOperands op = call.Operands(kPosOperands);
  const String sub = op[0]->AsString();
  const size_t at = sub.empty() ? String::npos : op[1]->AsString().find(sub);
  call.result->SetAsInteger(at == String::npos ? 0 : static_cast<int64_t>(at) + 1);
}

}  // namespace zortf

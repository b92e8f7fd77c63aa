// Recognising a format call such as FFIX(Qr:Price, 10:2) around a tag's text: the text becomes
// the inner expression and the call's arguments go into the tag's format record.
#include "rtfout/format_call.h"

#include "core/zo_types.h"
#include "expr/function_references.h"
#include "platform/float_convert.h"
#include "platform/string_list.h"
#include "program/format_table.h"
#include "rtf/chars.h"

namespace zortf {

namespace {

constexpr int32_t kFIMG = 5;
constexpr int32_t kFDTM = 9;
constexpr int32_t kFCUR = 4;

// Digits, blanks, and colons that are neither first nor last.
bool NumericArgumentChars(const String& a2) {
  for (size_t i = 0; i < a2.size(); ++i) {
    Char c = a2[i];
    bool inner = i > 0 && i + 1 < a2.size();
    if (!(rtf::IsAsciiDigit(c) || c == u' ' || (c == u':' && inner))) return false;
  }
  return true;
}

}  // namespace

void ParseFormatCall(TZoExpressionHost& host, TZoCommandStream& stream, int currencyDecimals, String& s,
                     TZoFieldFormat& fmt) {
  fmt = TZoFieldFormat{};
  const size_t n = s.size();
  if (n == 0) return;
  size_t i = 0;  // 0-based position of the first character after the name
  while (i < n - 1 && rtf::IsAsciiLetter(s[i])) ++i;
  if (s[i] != u'(' || i + 3 > n || s[n - 1] != u')') return;
  const int32_t id = FindFormatFunction(StringView(s).substr(0, i));
  if (id <= 0) return;
  const TZoBaseFormatIDs& row = *FormatFunctionById(id);
  fmt.fmtnumber = id;

  TStringList args;
  if (!SplitArguments(host, s.substr(i + 1, n - i - 2), args))
    throw EIllegalFunctionUse(u"Brackets balance violation in format function " + s);
  if (args.Count() < row.argmin)
    throw EIllegalFunctionUse(u"Illegal format function use: " + s +
                              u" - number of arguments is less than minimum required");
  if (args.Count() > row.argmax)
    throw EIllegalFunctionUse(u"Illegal format function use: " + s +
                              u" - number of arguments is more than maximum allowed");
  const String first = args.Strings(0);
  const bool hasA2 = args.Count() == 2;
  const String a2 = hasA2 ? args.Strings(1) : String();
  s = first;

  int32_t a = 0, b = 0;
  if ((row.isfloat || id == kFIMG) && hasA2) {
    if (!NumericArgumentChars(a2))
      throw EIllegalFunctionUse(u"Illegal use of format function " + first + u" - cannot understand argument " + a2);
    size_t colon = a2.find(u':');
    if (colon == String::npos) {
      b = StrToInt(a2);
    } else {
      a = StrToInt(StringView(a2).substr(0, colon));
      b = StrToInt(StringView(a2).substr(colon + 1));
    }
  }
  if (row.isfloat) {
    if (id == kFCUR && !hasA2) fmt.decimals = currencyDecimals;
    if (hasA2) fmt.decimals = b;
    if (hasA2 && a > 0) fmt.precision = a;
  } else if (id == kFIMG) {
    fmt.SetImgFmt(0);
    if (hasA2) {
      fmt.SetImgFmt(b);
      if (a > 0) fmt.SetImgFmt(a);
    }
  } else if (id == kFDTM) {
    fmt.SetNDtStr(stream.AddString(a2));
  }
}

}  // namespace zortf

// Tag classification: which of the block commands, data tags or plain text a tag is.
#include "commands/classify.h"

#include "expr/tokens.h"
#include "rtfout/format_call.h"

namespace zortf {

namespace {

// A command keyword at the start of the upper-cased text; for the commands with a condition, the
// first ")" must stand at `closeFrom` (1-based) or later.
struct CommandKeyword {
  std::u16string_view word;
  size_t closeFrom;  // 0: no bracket needed
  TZoTagKind kind;
};

constexpr CommandKeyword kCommands[] = {
    {u"SCAN(", 6, tgScan},      {u"SCANENTRY", 0, tgScanEntry}, {u"SCANFOOTER", 0, tgScanFooter},
    {u"ENDSCAN", 0, tgEndScan}, {u"IF(", 5, tgIf},               {u"ENDIF", 0, tgEndIf},
    {u"ELSE", 0, tgElse},       {u"ELSIF(", 8, tgElsIf},
};

}  // namespace

int32_t ClassifyTag(TZoExpressionHost& host, TZoCommandStream& pool, int currencyDecimals, String& text,
                    TZoFieldFormat& fmt) {
  const String upper = UpperCaseAscii(text);
  for (const auto& c : kCommands) {
    if (upper.compare(0, c.word.size(), c.word) != 0) continue;
    if (c.closeFrom == 0) return c.kind;
    size_t close = upper.find(u')');
    if (close != String::npos && close + 1 >= c.closeFrom) return c.kind;
  }
  ParseFormatCall(host, pool, currencyDecimals, text, fmt);
  text = Trim(text);
  String token, rest;
  String scanned = text;
  TZoTagKind kind = ReadFirstToken(host, scanned, token, host.Options().Contains(zoDotAsColon), rest);
  if (!rest.empty() && kind != tgText) kind = tgExpression;
  if (kind != tgText && kind != tgExpression) text = token;
  return kind;
}

}  // namespace zortf

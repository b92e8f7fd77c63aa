// The first-token reader and the operator reader.
#include "expr/tokens.h"

#include "expr/operators.h"
#include "rtf/chars.h"
#include "expr/expression_host.h"

namespace zortf {

namespace {

bool Digit(Char c) { return rtf::IsAsciiDigit(c); }

bool In(Char c, std::u16string_view set) { return set.find(c) != std::u16string_view::npos; }

// Tests the shape only, such as {2024-01-31}: 12 characters, digits between fixed dashes, no range
// check on month or day. The size test comes first because the fixed indexes depend on it.
bool IsDateLiteral(StringView s) {
  if (s.size() < 12 || s[0] != u'{' || s[11] != u'}' || s[5] != u'-' || s[8] != u'-') return false;
  for (size_t i : {1, 2, 3, 4, 6, 7, 9, 10})
    if (!Digit(s[i])) return false;
  return true;
}

// The length of the number at the front of s, or 0 when s does not begin with a valid number.
size_t NumberLength(StringView s) {
  bool fraction = false, exponent = false, exponentDigits = false, exponentSign = false;
  for (size_t i = 1; i < s.size(); ++i) {
    const Char p = s[i - 1], c = s[i];
    bool more = false;
    if (!exponent) {
      // At i == 1 the first character may be a sign or a dot instead of a digit, which lets -5 and
      // .5 through.
      if ((Digit(p) || i == 1) && !fraction) {
        more = Digit(c) || c == u'.' || c == u'E' || c == u'e';
      } else if ((Digit(p) || i == 1) && fraction) {
        more = Digit(c) || c == u'E' || c == u'e';
      } else if (p == u'.' && !fraction && Digit(c)) {
        fraction = more = true;
      } else if ((p == u'E' || p == u'e') && (Digit(c) || c == u'+' || c == u'-')) {
        exponent = more = true;
      }
    } else if (Digit(p) && Digit(c)) {
      exponentDigits = more = true;
    } else if (!exponentDigits && !exponentSign && (p == u'+' || p == u'-') && Digit(c)) {
      exponentSign = more = true;
    }
    if (!more) return Digit(p) ? i : 0;
  }
  return Digit(s.back()) ? s.size() : 0;
}

// The length of the quoted string at the front of s, or 0 when its quote is not closed.
size_t QuotedLength(TZoExpressionHost& report, StringView s) {
  for (size_t k = 1; k < s.size(); ++k)
    if (report.IsClosingQuote(s[0], s[k])) return k + 1;
  return 0;
}

// The position of the ")" that balances the "(" at `open`, quoted texts skipped; npos when none.
size_t BalancingBracket(TZoExpressionHost& report, StringView s, size_t open) {
  size_t depth = 1;
  Char quote = 0;
  for (size_t k = open + 1; k < s.size(); ++k) {
    const Char c = s[k];
    if (quote) {
      if (report.IsClosingQuote(quote, c)) quote = 0;
    } else if (report.IsQuoteChar(c)) {
      quote = c;
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')' && --depth == 0) {
      return k;
    }
  }
  return StringView::npos;
}

// Blanks belong to the run, so a name of several words, such as First Name, is read as one.
size_t NameRunEnd(StringView s, size_t from) {
  while (from < s.size() && (IsNameChar(s[from]) || s[from] == u' ')) ++from;
  return from;
}

// identifier | NAME(arguments) | alias:field | alias:(digits) | the name before ":=" ; length 0
// when no name form applies.
TZoTokenScan ScanNameForm(TZoExpressionHost& report, StringView s, bool DotAsColon) {
  const size_t n = s.size();
  // The caller has already checked the first character, so the run starts at 1.
  const size_t j = NameRunEnd(s, 1);
  if (j == n) return {tgVariable, n};
  const Char d = s[j], q = s[j - 1];
  // Any other character ends a plain variable name: Total*2 gives length 5. A blank just before
  // the stopping character, or a delimiter that ends the text, gives length 0 on the next line.
  if (!In(d, u"(:.") && q != u' ') return {tgVariable, j};
  if (!IsNameChar(q) || j == n - 1) return {tgText, 0};
  if (d == u'(') {
    const size_t close = BalancingBracket(report, s, j);
    if (close != StringView::npos) return {tgFunction, close + 1};
    return {tgText, 0};
  }
  const TZoTagKind field = d == u':' || DotAsColon ? tgColonField : tgDotField;
  const Char next = s[j + 1];
  if (IsNameChar(next)) return {field, NameRunEnd(s, j + 2)};
  // In x:=5 only x is the token; the assignment operator stays in the rest for the operator
  // reader.
  if (next == u'=' && j + 2 < n) return {tgVariable, j};
  if (next == u'(' && j + 2 < n) {
    size_t m = j + 2;
    while (m < n && Digit(s[m])) ++m;
    // At least one digit is needed between the brackets: T:(12) is a field of length 6, while T:()
    // is no name form.
    if (m > j + 2 && m < n && s[m] == u')') return {field, m + 1};
  }
  return {tgText, 0};
}

}  // namespace

bool IsNameStart(Char c) { return rtf::IsAsciiLetter(c) || c == u'_' || c >= 192; }
bool IsNameChar(Char c) { return IsNameStart(c) || Digit(c); }

TZoTokenScan ScanFirstToken(TZoExpressionHost& report, StringView s, bool DotAsColon) {
  const size_t n = s.size();
  // The empty text is refused here, before s[0] is read; the helpers below rely on that.
  if (n == 0 || In(s[0], u"):<>=*/%")) return {tgText, 0};
  if (IsDateLiteral(s)) return {tgDate, 12};
  if (SameTextAscii(s.substr(0, 4), u"TRUE")) return {tgBoolean, 4};
  if (SameTextAscii(s.substr(0, 5), u"FALSE")) return {tgBoolean, 5};
  // A sign in front of digits belongs to the number, so -5+3 yields -5. When no valid number
  // follows, the scan falls through: -x ends as tgExpression and .x as tgText.
  if (Digit(s[0]) || In(s[0], u"+-.")) {
    if (size_t len = NumberLength(s)) return {tgNumber, len};
  }
  if (n >= 2 && report.IsQuoteChar(s[0])) {
    if (size_t len = QuotedLength(report, s)) return {tgString, len};
  }
  // A text that opens a quote without closing it is no name, though “ and ” are name characters.
  if (IsNameStart(s[0]) && !report.IsQuoteChar(s[0])) {
    TZoTokenScan name = ScanNameForm(report, s, DotAsColon);
    if (name.length) return name;
  }
  if (In(s[0], u"(-+!")) return {tgExpression, 0};
  return {tgText, 0};
}

String ScannedTokenText(const TZoTokenScan& scan, StringView s) {
  // The length alone tells the two words apart: 4 for TRUE, 5 for FALSE.
  if (scan.kind == tgBoolean) return scan.length == 4 ? u"TRUE" : u"FALSE";
  String token(s.substr(0, scan.length));
  if (scan.kind == tgColonField) {
    // With DotAsColon, Orders.Total becomes Orders:Total. A reference written with a colon
    // contains no dot, since a dot is not a name character, and stays as it is.
    const size_t dot = token.find(u'.');
    if (dot != String::npos) token[dot] = u':';
  }
  return token;
}

TZoOperatorScan ScanOperatorToken(StringView s, bool SignAllowed) {
  if (s.empty()) return {{}, 0};
  if (s.size() >= 2) {
    // Pairs are tried before single characters, otherwise <= would be read as < with = left over.
    // The lookup result is dereferenced unchecked, so every operator listed in this function must
    // be known to FindOperatorInfo.
    const StringView pair = s.substr(0, 2);
    for (StringView p : {u":=", u"&&", u"||", u"<=", u"=>", u">=", u"<>", u"!="})
      if (pair == p) return {FindOperatorInfo(p)->symbol, 2};
  }
  if (!In(s[0], u"!%()*+-/<=>")) return {{}, 0};
  if (SignAllowed && s[0] == u'+') return {FindOperatorInfo(u"u+")->symbol, 1};
  if (SignAllowed && s[0] == u'-') return {FindOperatorInfo(u"u-")->symbol, 1};
  return {FindOperatorInfo(s.substr(0, 1))->symbol, 1};
}

TZoTagKind ReadFirstToken(TZoExpressionHost& report, String& Text, String& Token, bool DotAsColon, String& Rest) {
  Text = Trim(Text);
  const TZoTokenScan scan = ScanFirstToken(report, Text, DotAsColon);
  Token = ScannedTokenText(scan, Text);
  // Written last, so Rest may be the same string as Text, but Token may not. Rest is not trimmed:
  // Price * 2 split after a token keeps its leading blank.
  Rest = Text.substr(scan.length);
  return scan.kind;
}

bool ReadOperatorToken(String& Text, String& Op, bool SignAllowed, String& Rest) {
  Text = Trim(Text);
  const TZoOperatorScan scan = ScanOperatorToken(Text, SignAllowed);
  if (scan.op.empty()) {
    Op.clear();
    Rest = Text;
    return false;
  }
  Op = String(scan.op);
  Rest = Text.substr(scan.length);
  return true;
}

}  // namespace zortf

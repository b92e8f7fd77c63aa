// The two token readers of expressions: one operand token from the front of a text (whose kind is
// a tag kind code), and one operator.
#pragma once

#include <cstddef>
#include <string_view>

#include "program/tag_kinds.h"
#include "platform/ustring.h"

namespace zortf {

class TZoExpressionHost;

// A letter, "_", or any character from U+00C0 on.
bool IsNameStart(Char c);
// A name start or a digit.
bool IsNameChar(Char c);

// Where the first token of a text ends. For tgText and tgExpression no token is read (length 0).
struct TZoTokenScan {
  TZoTagKind kind;
  size_t length;
};

// Reads the first token of s, which must have no blanks at either end. Quote characters are those
// of `report`.
TZoTokenScan ScanFirstToken(TZoExpressionHost& report, StringView s, bool DotAsColon);
// The token text of a scan of s: TRUE and FALSE in capitals; with the delimiter ":" for a field
// reference that was written with "." and read as tgColonField.
String ScannedTokenText(const TZoTokenScan& scan, StringView s);

// Where the operator at the front of s ends; `op` is the operator's symbol ("u-" and "u+" for signs)
// and empty when s does not begin with an operator.
struct TZoOperatorScan {
  std::u16string_view op;
  size_t length;
};
TZoOperatorScan ScanOperatorToken(StringView s, bool SignAllowed);

// Trims Text in place, then reads its first token: Token and Rest are the token and what follows
// it. For tgText and tgExpression, Token is empty and Rest the whole trimmed text.
TZoTagKind ReadFirstToken(TZoExpressionHost& report, String& Text, String& Token, bool DotAsColon, String& Rest);

// Trims Text in place, then reads one operator: false when Text does not begin with one. With
// SignAllowed, "+" and "-" are read as the signs "u+" and "u-".
bool ReadOperatorToken(String& Text, String& Op, bool SignAllowed, String& Rest);

}  // namespace zortf

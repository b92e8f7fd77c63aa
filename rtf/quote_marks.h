// The quote marks of tags, in both forms they take: as characters of a tag's plain text, and as
// the RTF a word processor writes for them inside a tag body. Text inside quotes is a literal:
// blanks stay, and a backslash does not end the tag.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/codepage.h"
#include "platform/ustring.h"
#include "rtf/chars.h"
#include "rtf/template_cursor.h"

namespace zortf::rtf {

// A quote character of the plain text and a character that closes it. An opening character
// may have more than one closing one.
struct QuotePair {
  char16_t open;
  char16_t close;
};

// Straight quotes, backquote and tilde close themselves; the typographic pairs are those that
// autocorrection writes in English, German, French, Swedish and Polish: ‘ ’, ’ ’, ‚ ‘, “ ”, ” ”,
// „ “, „ ”, « », » », » «, ‹ ›.
inline constexpr std::array<QuotePair, 15> kTagQuotes{{
    {u'"', u'"'},
    {u'\'', u'\''},
    {u'`', u'`'},
    {u'~', u'~'},
    {u'\u00AB', u'\u00BB'},
    {u'\u00BB', u'\u00BB'},
    {u'\u00BB', u'\u00AB'},
    {u'\u201C', u'\u201D'},
    {u'\u201D', u'\u201D'},
    {u'\u201E', u'\u201C'},
    {u'\u201E', u'\u201D'},
    {u'\u2018', u'\u2019'},
    {u'\u2019', u'\u2019'},
    {u'\u201A', u'\u2018'},
    {u'\u2039', u'\u203A'},
}};

constexpr bool IsTagQuote(char16_t c) {
  for (const QuotePair& q : kTagQuotes)
    if (q.open == c) return true;
  return false;
}

// Whether c closes a quote opened by `open`; false when `open` opens none.
constexpr bool ClosesTagQuote(char16_t open, char16_t c) {
  for (const QuotePair& q : kTagQuotes)
    if (q.open == open && q.close == c) return true;
  return false;
}

// The quote control words of RTF and the character each stands for in a tag. The single ones
// stand for the apostrophe, so that \lquote and \rquote pair with each other and with it.
struct QuoteWord {
  std::u16string_view word;  // as RTF writes it, lower case
  char16_t c;
};
inline constexpr std::array<QuoteWord, 4> kQuoteWords{{
    {u"lquote", u'\''},
    {u"rquote", u'\''},
    {u"ldblquote", u'\u201C'},
    {u"rdblquote", u'\u201D'},
}};

// A character as it stands in a tag body of the template, in any of the forms RTF gives it: a
// byte (through the code page), \'hh, a quote control word, or \uN with its fallback.
struct MarkedChar {
  char16_t c = 0;     // 0 when no such form starts here
  int32_t bytes = 0;  // the template bytes it takes, a control word's blank delimiter not included
};

// The character whose form begins with the byte at position `at` of the template, for the
// scanner's quote marks; `fallback` is the \uc count in force, `pairs` the code page whose
// double-byte characters the text holds there. Only the forms of quote marks
// are read: ASCII bytes as themselves, \'hh and raw bytes above 127 through the code page (a
// double-byte character in either form as one).
inline MarkedChar MarkedCharAt(const TemplateCursor& cur, int32_t at, int32_t fallback,
                               const TAnsiCodePage& pairs = TAnsiCodePage::Current()) {
  const DoubleByteChar pair = cur.DoubleByteAt(at, pairs);
  if (pair.length > 0) return {pair.c, pair.length};
  const uint8_t b = cur.At(at);
  if (b != '\\') return {b < 128 ? static_cast<char16_t>(b) : AnsiByteToChar(b), 1};
  const uint8_t d = cur.At(at + 1);
  if (d == '\'') {
    const int hi = HexDigitValue(cur.At(at + 2)), lo = HexDigitValue(cur.At(at + 3));
    if (hi < 0 || lo < 0 || hi < 8) return {};
    return {AnsiByteToChar(static_cast<uint8_t>(hi * 16 + lo)), 4};
  }
  for (const QuoteWord& q : kQuoteWords) {
    const auto n = static_cast<int32_t>(q.word.size());
    bool same = true;
    for (int32_t k = 0; k < n && same; ++k) same = UpperAscii(static_cast<char16_t>(cur.At(at + 1 + k))) == UpperAscii(q.word[k]);
    if (same && !IsAsciiLetter(cur.At(at + 1 + n))) return {q.c, 1 + n};
  }
  if (d != 'u' && d != 'U') return {};
  int32_t p = at + 2;
  const bool negative = cur.At(p) == '-';
  if (negative) ++p;
  if (!IsAsciiDigit(cur.At(p))) return {};
  uint32_t code = 0;
  while (IsAsciiDigit(cur.At(p))) code = code * 10 + (cur.At(p++) - '0');
  if (cur.At(p) == ' ') ++p;
  // The fallback characters belong to the mark: \'hh or single bytes.
  for (int32_t k = 0; k < fallback && p <= cur.Length(); ++k) {
    const uint8_t f = cur.At(p);
    if (f == '{' || f == '}') break;
    if (f == '\\' && cur.At(p + 1) != '\'') break;
    p += f == '\\' ? 4 : 1;
  }
  return {static_cast<char16_t>((negative ? 0u - code : code) & 0xFFFF), p - at};
}

// Whatever decides which characters open and close a quoted text in a tag: the component, whose
// rule is the table above unless an application's subclass gives its own.
class TZoQuoteRule {
 public:
  virtual bool IsQuoteChar(Char ch) = 0;
  virtual bool IsClosingQuote(Char open, Char ch) = 0;
  // Whether s is one quoted text: opened and closed by a matching pair, its closing mark nowhere
  // else.
  virtual bool IsQuotedString(const String& s) = 0;

 protected:
  ~TZoQuoteRule() = default;
};

}  // namespace zortf::rtf

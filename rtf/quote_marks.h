// The quote marks of tags, in both forms they take: as characters of a tag's plain text, and as
// the RTF a word processor writes for them inside a tag body. Text inside quotes is a literal:
// blanks stay, and a backslash does not end the tag.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/ustring.h"

namespace zortf::rtf {

// A quote character of the plain text and the character that closes it.
struct QuotePair {
  char16_t open;
  char16_t close;
};

// Straight quotes, backquote and tilde close themselves; either guillemet is closed by », either
// curly double quote by ”.
inline constexpr std::array<QuotePair, 8> kTagQuotes{{
    {u'"', u'"'},
    {u'\'', u'\''},
    {u'`', u'`'},
    {u'~', u'~'},
    {u'\u00AB', u'\u00BB'},
    {u'\u00BB', u'\u00BB'},
    {u'\u201C', u'\u201D'},
    {u'\u201D', u'\u201D'},
}};

constexpr bool IsTagQuote(char16_t c) {
  for (const QuotePair& q : kTagQuotes)
    if (q.open == c) return true;
  return false;
}

// Whether c closes a quote opened by `open`; false when `open` opens none.
constexpr bool ClosesTagQuote(char16_t open, char16_t c) {
  for (const QuotePair& q : kTagQuotes)
    if (q.open == open) return q.close == c;
  return false;
}

// A quote mark as it stands in a tag body of the template: a single byte of the code page, or
// a backslash and the text after it (matched upper-cased), and what the body receives for it.
struct QuoteMark {
  int kind;                   // the mark's quote kind; a closing mark's entry lists the kinds it closes
  uint8_t byte;               // the mark is this single byte, or 0
  std::u16string_view word;   // else the upper-cased text after the backslash
  bool wordNeedsNonLetter;    // a control word that must not be followed by a letter
  int bytes;                  // template bytes the mark occupies
  std::u16string_view text;   // what goes into the tag body
};

// Opening marks, in the order they are tried. Kind 1 and 8 are curly double quotes (8 as control
// words), 2 single curly quotes, 3 guillemets, 4 to 7 the plain characters.
inline constexpr std::array<QuoteMark, 16> kOpeningQuoteMarks{{
    {1, 147, u"", false, 1, u"\u201C"},
    {1, 0, u"'93", false, 4, u"\\'93"},
    {1, 148, u"", false, 1, u"\u201D"},
    {1, 0, u"'94", false, 4, u"\\'94"},
    {2, 0, u"LQUOTE", true, 7, u"\\lquote"},
    {8, 0, u"LDBLQUOTE", false, 10, u"\\ldblquote"},
    {8, 0, u"RDBLQUOTE", false, 10, u"\\rdblquote"},
    {2, 0, u"RQUOTE", true, 7, u"\\rquote"},
    {3, 171, u"", false, 1, u"\u00AB"},
    {3, 0, u"'AB", false, 4, u"\\'ab"},
    {3, 187, u"", false, 1, u"\u00BB"},
    {3, 0, u"'BB", false, 4, u"\\'bb"},
    {4, 34, u"", false, 1, u"\""},
    {5, 39, u"", false, 1, u"'"},
    {6, 96, u"", false, 1, u"`"},
    {7, 126, u"", false, 1, u"~"},
}};

// A closing mark and the two quote kinds it closes.
struct ClosingQuoteMark {
  std::array<int, 2> kinds;
  QuoteMark mark;
};
inline constexpr std::array<ClosingQuoteMark, 10> kClosingQuoteMarks{{
    {{1, 8}, {0, 148, u"", false, 1, u"\u201D"}},
    {{1, 8}, {0, 0, u"'94", false, 4, u"\\'94"}},
    {{1, 8}, {0, 0, u"RDBLQUOTE", false, 10, u"\\rdblquote"}},
    {{2, 5}, {0, 39, u"", false, 1, u"'"}},
    {{2, 5}, {0, 0, u"RQUOTE", true, 7, u"\\rquote"}},
    {{3, 3}, {0, 0, u"'BB", false, 4, u"\\'bb"}},
    {{3, 3}, {0, 187, u"", false, 1, u"\u00BB"}},
    {{4, 4}, {0, 34, u"", false, 1, u"\""}},
    {{6, 6}, {0, 96, u"", false, 1, u"`"}},
    {{7, 7}, {0, 126, u"", false, 1, u"~"}},
}};

// The quote control words of RTF and the character each stands for in a tag's plain text.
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

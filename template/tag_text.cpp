// Splitting a tag body into the tag's plain text and the RTF codes that stood inside it.
#include "platform/codepage.h"
#include "rtf/chars.h"
#include "rtf/quote_marks.h"
#include "rtf/reader.h"
#include "rtf/template_rules.h"
#include "template/tag_text.h"

namespace zortf {

namespace {

using rtf::IsAsciiDigit;
using rtf::IsAsciiLetter;

// Whether `word` stands at position i of s, not followed by a letter or a digit.
bool LowerWordAt(const String& s, size_t i, std::u16string_view word) {
  const Char after = s[i + word.size()];
  return s.compare(i, word.size(), word) == 0 && !IsAsciiLetter(after) && !IsAsciiDigit(after);
}

// The quote control word at position i of s (after its backslash), or null.
const rtf::QuoteWord* QuoteWordAt(const String& s, size_t i) {
  for (const auto& q : rtf::kQuoteWords)
    if (LowerWordAt(s, i, q.word)) return &q;
  return nullptr;
}

// Keeps blanks only inside quotes and between '[' and ']', which are dropped.
String DropBlanks(rtf::TZoQuoteRule& quotes, const String& text) {
  String out;
  Char quote = 0;
  bool keepBlanks = false;
  for (Char c : text) {
    if (quote) {
      out += c;
      if (quotes.IsClosingQuote(quote, c)) quote = 0;
    } else if (quotes.IsQuoteChar(c)) {
      quote = c;
      out += c;
    } else if (c == u'[' || c == u']') {
      keepBlanks = c == u'[';
    } else if (c != u' ' || keepBlanks) {
      out += c;
    }
  }
  return Trim(out);
}

}  // namespace

void ExtractTagText(rtf::TZoQuoteRule& quotes, rtf::UnicodeSkip& unicodeSkip, const String& body, String& plain,
                    String& codes) {
  const size_t n = body.size();
  const String s = body + String(10, u' ');
  plain.clear();
  codes.clear();
  bool skipping = false;
  int32_t dropped = 0;
  auto emit = [&](Char c) {
    if (skipping) {
      if (++dropped >= unicodeSkip.Count()) skipping = false;
      return;
    }
    plain += c;
  };
  auto controlWord = [&](size_t& i) {
    size_t e = rtf::TagBodyControlWordEnd(s, i, n);
    codes.append(s, i, e - i);
    if (e < n && s[e] == u' ') {
      codes += u' ';
      ++e;
    } else if (e < n && IsAsciiLetter(s[i + 1]) && rtf::IsTagTextChar(s[e])) {
      // The text that ended the word goes to the plain text; a blank keeps the word whole in the
      // residual RTF, whatever comes to stand behind it there.
      codes += u' ';
    }
    i = e;
  };
  // The reader splits the body into text, braces, escapes and control words; the tag-body rules
  // of rtf/template_rules.h decide how far a control word reaches.
  rtf::BasicReader<Char> reader{StringView(body)};
  for (;;) {
    const rtf::BasicToken<Char> t = reader.Next();
    size_t i = t.begin;
    switch (t.kind) {
      case rtf::TokenKind::kEnd:
        plain = DropBlanks(quotes, Trim(plain));
        return;
      case rtf::TokenKind::kText:
        for (size_t k = t.begin; k < t.end; ++k) {
          // A quote mark written as a byte of the code page is text, as its escaped forms are.
          if (rtf::IsTagTextChar(s[k]) || quotes.IsQuoteChar(s[k]))
            emit(s[k]);
          else
            codes += s[k];
        }
        continue;
      case rtf::TokenKind::kGroupOpen:
        codes += u'{';
        unicodeSkip.OpenGroup();
        i = t.end;
        if (n - i > 5 && s.compare(i, 5, u"\\*\\pn") == 0 && (s[i + 5] == u' ' || IsAsciiLetter(s[i + 5]))) {
          // A paragraph-numbering group goes to the codes whole, its braces counted as they stand.
          int depth = 1;
          size_t e = i;
          while (e < n && depth > 0) {
            if (s[e] == u'{') ++depth;
            if (s[e] == u'}') --depth;
            ++e;
          }
          codes.append(s, i, e - i);
          reader.Seek(e);
          if (depth == 0) unicodeSkip.CloseGroup();
        }
        continue;
      case rtf::TokenKind::kGroupClose:
        codes += u'}';
        unicodeSkip.CloseGroup();
        continue;
      case rtf::TokenKind::kHexChar:
        if (t.value > 0) emit(AnsiByteToChar(static_cast<unsigned char>(t.value)));
        continue;
      case rtf::TokenKind::kControlSymbol:
        if (t.value == u'\\' || t.value == u'{' || t.value == u'}') {
          emit(static_cast<Char>(t.value));
        } else if (t.value == u'~') {
          emit(u' ');
        } else {
          controlWord(i);
          reader.Seek(i);
        }
        continue;
      case rtf::TokenKind::kControlWord:
      case rtf::TokenKind::kUnicode:
      case rtf::TokenKind::kBinary:
        break;
    }
    // A control word. \u takes either case here, its number wraps at 32 bits, and a negative one
    // counts from 65536 as RTF writes the characters above 32767.
    const Char d = s[i + 1];
    const bool negative = s[i + 2] == u'-' && IsAsciiDigit(s[i + 3]);
    if ((d == u'u' || d == u'U') && (IsAsciiDigit(s[i + 2]) || negative)) {
      size_t e = negative ? i + 3 : i + 2;
      uint32_t code = 0;
      while (e < n && IsAsciiDigit(s[e])) code = code * 10 + (s[e++] - u'0');
      emit(static_cast<Char>((negative ? 0u - code : code) & 0xFFFF));
      if (s[e] == u' ') ++e;
      i = e;
      skipping = true;
      dropped = 0;
      if (unicodeSkip.Count() <= 0) skipping = false;
    } else if (d == u'u' || d == u'U') {
      if ((s[i + 2] == u'c' || s[i + 2] == u'C') && IsAsciiDigit(s[i + 3]))
        unicodeSkip.SetCount(DecimalPrefix(StringView(s).substr(i + 3)));
      controlWord(i);
    } else if (const rtf::QuoteWord* q = QuoteWordAt(s, i + 1)) {
      emit(q->c);
      i += 1 + q->word.size();
      if (s[i] == u' ') ++i;
    } else {
      controlWord(i);
    }
    reader.Seek(i);
  }
}

}  // namespace zortf

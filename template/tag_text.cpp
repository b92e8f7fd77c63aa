// Splitting a tag body into the tag's plain text and the RTF codes that stood inside it.
#include "platform/codepage.h"
#include "report/base_rtf_report.h"

namespace zortf {

namespace {

bool IsTextChar(Char c) {
  return (c >= 32 && c <= 91) || c == 93 || (c >= 95 && c <= 122) || c == 124 || (c >= 126 && c <= 1103);
}
bool IsAsciiLetter(Char c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }

int HexValue(Char c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Whether `word` stands at position i of s, not followed by a letter or a digit.
bool LowerWordAt(const String& s, size_t i, std::u16string_view word) {
  return s.compare(i, word.size(), word) == 0 && !IsAsciiLetter(s[i + word.size()]) && !IsDigit(s[i + word.size()]);
}

// Keeps blanks only inside quotes and between '[' and ']', which are dropped.
String DropBlanks(TZoBaseRTFReport& report, const String& text) {
  String out;
  Char quote = 0;
  bool keepBlanks = false;
  for (Char c : text) {
    if (quote) {
      out += c;
      if (report.IsClosingQuote(quote, c)) quote = 0;
    } else if (report.IsQuoteChar(c)) {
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

void TZoBaseRTFReport::ExtractTagText(const String& body, String& plain, String& codes) {
  const size_t n = body.size();
  const String s = body + String(10, u' ');
  plain.clear();
  codes.clear();
  bool skipping = false;
  int32_t dropped = 0;
  auto emit = [&](Char c) {
    if (skipping) {
      if (++dropped >= FUnicodeSkipCount) skipping = false;
      return;
    }
    plain += c;
  };
  auto controlWord = [&](size_t& i) {
    size_t e = i + 1;
    while (e < n && s[e] != u'\\' && s[e] != u' ' && s[e] != u'{' && s[e] != u'}') ++e;
    codes.append(s, i, e - i);
    if (e < n && s[e] == u' ') {
      codes += u' ';
      ++e;
    }
    i = e;
  };
  size_t i = 0;
  while (i < n) {
    Char c = s[i];
    if (IsTextChar(c)) {
      emit(c);
      ++i;
    } else if (c == u'{') {
      codes += c;
      FUcStack->Push(FUnicodeSkipCount);
      ++i;
      if (n - i > 5 && s.compare(i, 5, u"\\*\\pn") == 0 && (s[i + 5] == u' ' || IsAsciiLetter(s[i + 5]))) {
        // A paragraph-numbering group goes to the codes whole.
        int depth = 1;
        size_t e = i;
        while (e < n && depth > 0) {
          if (s[e] == u'{') ++depth;
          if (s[e] == u'}') --depth;
          ++e;
        }
        codes.append(s, i, e - i);
        i = e;
        if (depth == 0) FUnicodeSkipCount = FUcStack->Pop();
      }
    } else if (c == u'}') {
      codes += c;
      FUnicodeSkipCount = FUcStack->Pop();
      ++i;
    } else if (c == u'\\') {
      Char d = s[i + 1];
      if (d == u'\'') {
        int hi = HexValue(s[i + 2]), lo = HexValue(s[i + 3]);
        int v = (hi < 0 || lo < 0) ? 0 : hi * 16 + lo;
        if (v > 0) emit(AnsiByteToChar(static_cast<unsigned char>(v)));
        i += 4;
      } else if ((d == u'u' || d == u'U') && IsDigit(s[i + 2])) {
        size_t e = i + 2;
        uint32_t code = 0;
        while (e < n && IsDigit(s[e])) code = code * 10 + (s[e++] - u'0');
        emit(static_cast<Char>(code & 0xFFFF));
        if (s[e] == u' ') ++e;
        i = e;
        skipping = true;
        dropped = 0;
        if (FUnicodeSkipCount <= 0) skipping = false;
      } else if (d == u'u' || d == u'U') {
        if ((s[i + 2] == u'c' || s[i + 2] == u'C') && IsDigit(s[i + 3]))
          FUnicodeSkipCount = DecimalPrefix(StringView(s).substr(i + 3));
        controlWord(i);
      } else if (d == u'\\' || d == u'{' || d == u'}') {
        emit(d);
        i += 2;
      } else if (d == u'~') {
        emit(u' ');
        i += 2;
      } else if (LowerWordAt(s, i + 1, u"lquote") || LowerWordAt(s, i + 1, u"rquote") ||
                 LowerWordAt(s, i + 1, u"ldblquote") || LowerWordAt(s, i + 1, u"rdblquote")) {
        bool dbl = s[i + 2] == u'd';
        emit(!dbl ? u'\'' : s[i + 1] == u'l' ? u'\u201C' : u'\u201D');
        i += 1 + (dbl ? 9 : 6);
        if (s[i] == u' ') ++i;
      } else {
        controlWord(i);
      }
    } else {
      codes += c;
      ++i;
    }
  }
  plain = DropBlanks(*this, Trim(plain));
}

}  // namespace zortf

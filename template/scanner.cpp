// The template scanner: walks the template bytes, records literal RTF as text runs, takes the
// header tables out, notes table rows and the \uc state, and returns the body of the next tag.
// A tag is text between two typed backslashes, which RTF writes as \\ or \'5c.
#include <array>

#include "platform/codepage.h"
#include "report/base_rtf_report.h"

namespace zortf {

namespace {

constexpr int32_t kMaxTagBytes = 10000;

bool IsUpperLetter(Char c) { return c >= u'A' && c <= u'Z'; }

// True when `peek` (upper-cased) begins with `word` and the character after it is no letter.
bool WordAt(StringView peek, std::u16string_view word) {
  return peek.size() > word.size() && peek.substr(0, word.size()) == word && !IsUpperLetter(peek[word.size()]);
}

bool Begins(StringView peek, std::u16string_view word) { return peek.substr(0, word.size()) == word; }

// A quote mark of a tag body: how it is recognised at a byte and what goes into the body.
struct QuoteMark {
  int kind;
  uint8_t byte;               // the mark is this single byte, or 0
  std::u16string_view word;   // else the upper-cased text after the backslash
  bool wordNeedsNonLetter;    // a control word that must not be followed by a letter
  int bytes;
  std::u16string_view text;
};

// Opening marks, in the order they are tried.
constexpr std::array<QuoteMark, 16> kOpeningMarks{{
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

// Closing marks; `kinds` lists the quote kinds each one closes.
struct ClosingMark {
  std::array<int, 2> kinds;
  QuoteMark mark;
};
constexpr std::array<ClosingMark, 10> kClosingMarks{{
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

// Whether byte ch, with `peek` the upper-cased text after it, is the mark.
bool MarkAt(const QuoteMark& m, uint8_t ch, StringView peek) {
  if (m.byte != 0) return ch == m.byte;
  if (ch != '\\') return false;
  return m.wordNeedsNonLetter ? WordAt(peek, m.word) : Begins(peek, m.word);
}

// The bytes where literal text may stop being only text: backslash and braces.
constexpr std::array<bool, 256> kScannerStop = [] {
  std::array<bool, 256> t{};
  t['\\'] = t['{'] = t['}'] = true;
  return t;
}();

constexpr std::array<std::u16string_view, 7> kBoundaryWords{u"TROWD", u"ROW", u"CELL", u"PAGE", u"SECT", u"LINE", u"PAR"};

}  // namespace

bool TZoBaseRTFReport::BoundaryWordAt(uint8_t ch, const TZoLookahead& la) const {
  if (ch != '\\') return false;
  for (auto w : kBoundaryWords)
    if (WordAt(la.Up(), w)) return true;
  return false;
}

bool TZoBaseRTFReport::CopiedGroupAt(uint8_t ch, const TZoLookahead& la) const {
  if (ch != '{') return false;
  StringView peek = la.Up();
  return (!FOptions.Contains(zoProcessFormFields) && WordAt(peek, u"\\FIELD")) || WordAt(peek, u"\\*\\FLDINST") ||
         WordAt(peek, u"\\PICT") || WordAt(peek, u"\\OBJECT") || WordAt(peek, u"\\SHPRSLT");
}

// The second half of a delimiter follows the backslash directly: a backslash followed by a line
// break is a paragraph mark of RTF, so it never opens a tag, whatever follows the line break.
bool TZoBaseRTFReport::TagDelimiterAt(uint8_t ch, const TZoLookahead&) const {
  if (ch != '\\' || AtTemplateEnd()) return false;
  auto at = [this](int32_t k) -> uint8_t {
    int32_t p = Fpnt + k;  // 1-based
    return p <= Flent ? FPFile[static_cast<size_t>(p - 1)] : 26;
  };
  if (at(0) == '\\') return at(1) != '*';
  return at(0) == '\'' && at(1) == '5' && (at(2) == 'c' || at(2) == 'C') && at(3) != '*';
}

void TZoBaseRTFReport::ClearQuoteState() {
  FQuoteIndex = 0;
  FQuoteSkip = 0;
  FQuoteStr.clear();
}

// Whether the byte just read, with the two characters after it, can begin one of the words the
// scanner looks for: after a backslash TROWD, ROW, CELL, PAGE, SECT, LINE, PAR, UC, INTBL, or a
// second backslash or an apostrophe (a delimiter); after an opening brace a control word.
bool TZoBaseRTFReport::MayStartWord(uint8_t ch) const {
  if (ch != '\\' && ch != '{') return false;
  Char next[2] = {0, 0};
  PeekInto(next, 2);
  if (ch == '{') return next[0] == u'\\';
  if (next[0] == u'\\' || next[0] == u'\'') return true;
  const Char a = UpCaseAscii(next[0]), b = UpCaseAscii(next[1]);
  static constexpr std::array<std::array<Char, 2>, 8> kPrefixes{
      {{u'T', u'R'}, {u'R', u'O'}, {u'C', u'E'}, {u'P', u'A'}, {u'S', u'E'}, {u'L', u'I'}, {u'U', u'C'}, {u'I', u'N'}}};
  for (const auto& p : kPrefixes)
    if (p[0] == a && p[1] == b) return true;
  return false;
}

String TZoBaseRTFReport::ReadPiece() {
  const uint8_t* bytes = FPFile.data();
  uint8_t ch = 0;
  bool atTag = false;
  while (!AtTemplateEnd()) {
    // Bytes that are no brace and no backslash only extend the current text run.
    int32_t q = Fpnt;
    while (q <= Flent && !kScannerStop[bytes[q - 1]]) ++q;
    if (q > Fpnt) {
      Fpnt = q;
      CmPutText();
      continue;
    }
    ReadChar(ch);
    if (!MayStartWord(ch)) {
      // A brace, or a control word none of the checks below is about.
      if (ch == '{') FUcStack->Push(FUnicodeSkipCount);
      if (ch == '}') FUnicodeSkipCount = FUcStack->Pop();
      CmPutText();
      continue;
    }
    const TZoLookahead la = LookAhead();
    if (BoundaryWordAt(ch, la)) FLastBoundaryPnt = Fpnt - 1;
    if (ch == '{' && CaptureHeaderTable(la)) continue;
    if (CopiedGroupAt(ch, la)) {
      SkipGroup(false);
      CmPutGroup();
      continue;
    }
    if (ch == '{') FUcStack->Push(FUnicodeSkipCount);
    if (ch == '}') FUnicodeSkipCount = FUcStack->Pop();
    StringView peek = la.Up();
    if (ch == '\\' && Begins(peek, u"UC") && peek.size() > 2 && peek[2] >= u'0' && peek[2] <= u'9') {
      // The count's digits, looking at most 20 characters ahead.
      FUnicodeSkipCount = DecimalPrefix(StringView(PeekText(20)).substr(2));
    }
    if (ch == '\\' && WordAt(peek, u"TROWD")) {
      Advance(-1);
      CmPutTableStart();
      FInTable = true;
      FTableRowOpen = true;
      Advance(1);
      CmPutText();
    } else if (ch == '\\' && WordAt(peek, u"ROW")) {
      Advance(3);
      CmPutText();
      CmPutTableEnd();
      FInTable = false;
      FTableRowOpen = false;
    } else if (ch == '\\' && Begins(peek, u"INTBL")) {
      Advance(-1);
      CmPutTableStart();
      FInTable = true;
      Advance(1);
      CmPutText();
    } else if (ch == '\\' && Begins(peek, u"PARD") && FInTable && !FTableRowOpen) {
      Advance(4);
      CmPutText();
      CmPutTableEnd();
      FInTable = false;
    } else if (TagDelimiterAt(ch, la)) {
      FKwdPnt = Fpnt - 1;
      atTag = true;
      break;
    } else {
      CmPutText();
    }
  }
  if (!atTag) return String();
  return ReadTagBody();
}

String TZoBaseRTFReport::ReadTagBody() {
  uint8_t ch = 0;
  ReadChar(ch);
  if (ch == '\'') Advance(2);
  const int32_t bodyStart = Fpnt;
  String body;
  int32_t count = 0;
  bool complete = false;
  // Appends the mark's text and moves over the rest of it.
  auto takeMark = [&](const QuoteMark& m) {
    body += m.text;
    Advance(m.bytes - 1);
    count += m.bytes;
  };
  // The cases shared by text inside and outside quotes; false when the tag is cut short.
  auto takeOrdinary = [&](const TZoLookahead& la, bool checkBounds) {
    StringView peek = la.Raw();
    if (ch == '\\' && peek[0] == u'\'') {
      body += u"\\'";
      body += peek.substr(1, 2);
      Advance(3);
      count += 4;
    } else if (ch == '\\' && peek[0] == u'~') {
      body += u"\\~";
      Advance(1);
      count += 2;
    } else {
      body += AnsiByteToChar(ch);
      if (checkBounds && (BoundaryWordAt(ch, la) || CopiedGroupAt(ch, la))) return false;
      count += 1;
    }
    return true;
  };
  while (count < kMaxTagBytes && !AtTemplateEnd()) {
    ReadChar(ch);
    const TZoLookahead la = LookAhead();
    StringView peek = la.Up();
    if (FQuoteIndex == 0) {
      const QuoteMark* open = nullptr;
      for (const auto& m : kOpeningMarks)
        if (MarkAt(m, ch, peek)) {
          open = &m;
          break;
        }
      if (open) {
        takeMark(*open);
        FQuoteIndex = open->kind;
        FQuoteSkip = open->bytes;
        FQuoteStr = String(open->text);
        continue;
      }
      if (TagDelimiterAt(ch, la)) {
        complete = true;
        break;
      }
      if (!takeOrdinary(la, true)) break;
      continue;
    }
    const QuoteMark* close = nullptr;
    for (const auto& c : kClosingMarks)
      if ((c.kinds[0] == FQuoteIndex || c.kinds[1] == FQuoteIndex) && MarkAt(c.mark, ch, peek)) {
        close = &c.mark;
        break;
      }
    if (close) {
      takeMark(*close);
      if (close->byte == 0 && close->word[0] != u'\'' && PeekText(1)[0] == u' ') {
        Advance(1);
        body += u' ';
        count += 1;
      }
      ClearQuoteState();
      continue;
    }
    if (TagDelimiterAt(ch, la)) {
      // An escaped backslash inside quotes belongs to the text and stays escaped.
      body += u'\\';
      uint8_t next = 0;
      ReadChar(next);
      if (next == '\'') {
        String digits = PeekText(2);
        body += u"'5";
        body += digits[1];
        Advance(2);
        count += 4;
      } else {
        body += u'\\';
        count += 2;
      }
      continue;
    }
    takeOrdinary(la, false);
  }
  if (complete) {
    ReadChar(ch);
    if (ch == '\'') Advance(2);
    return body;
  }
  Fpnt = bodyStart;
  ClearQuoteState();
  CmPutText();
  return String();
}

void TZoBaseRTFReport::SkipGroup(bool write) {
  const uint8_t* bytes = FPFile.data();
  const int32_t open = Fpnt - 1;  // the opening brace, just read
  int32_t p = Fpnt;               // 1-based position of the next byte to count
  int depth = 1;
  while (depth > 0 && p <= Flent) {
    uint8_t b = bytes[p - 1];
    ++p;
    if (b == '{') {
      ++depth;
    } else if (b == '}') {
      --depth;
    } else if (b == '\\' && p <= Flent) {
      uint8_t next = bytes[p - 1];
      if (next == '\\' || next == '{' || next == '}') {
        ++p;  // an escaped brace or backslash is text
      } else if ((next == 'b' || next == 'B') && p + 3 <= Flent && (bytes[p] | 0x20) == 'i' &&
                 (bytes[p + 1] | 0x20) == 'n' && bytes[p + 2] >= '0' && bytes[p + 2] <= '9') {
        // \binN: after its delimiter come N bytes of binary data, passed over uncounted.
        p += 3;
        int64_t n = 0;
        while (p <= Flent && bytes[p - 1] >= '0' && bytes[p - 1] <= '9') {
          n = n * 10 + (bytes[p - 1] - '0');
          if (n > Flent) n = Flent;
          ++p;
        }
        if (p <= Flent && bytes[p - 1] == ' ') ++p;
        p = static_cast<int32_t>(std::min<int64_t>(p + n, static_cast<int64_t>(Flent) + 1));
      }
    }
  }
  if (write) WriteBytes(FPFile, open, p - 1 - open);
  Fpnt = p;
}

// A command is alone in its paragraph only with at most this many bytes of RTF codes between the
// paragraph's start and the command, and between the command and its paragraph mark. No word
// processor writes that much formatting around a paragraph without text; the bound keeps a
// paragraph full of commands from being read once for each of them.
constexpr int32_t kMaxCommandParagraphCodes = 4096;

String TZoBaseRTFReport::TakeCommandParagraph() {
  const int32_t start = Fpnt;
  bool textBefore = false;
  if (FLastBoundaryPnt >= 0 && FKwdPnt - FLastBoundaryPnt > kMaxCommandParagraphCodes) return String();
  if (FLastBoundaryPnt >= 0 && FLastBoundaryPnt < FKwdPnt) {
    Fpnt = FLastBoundaryPnt;
    String before;
    uint8_t ch = 0;
    while (Fpnt < FKwdPnt && !AtTemplateEnd()) {
      ReadChar(ch);
      before += AnsiByteToChar(ch);
    }
    String plain, codes;
    ExtractTagText(before, plain, codes);
    textBefore = !plain.empty();
  }
  Fpnt = start;
  String collected;
  bool found = false;
  uint8_t ch = 0;
  while (!AtTemplateEnd() && Fpnt - start <= kMaxCommandParagraphCodes) {
    ReadChar(ch);
    if (ch == '\\') {
      const TZoLookahead la = LookAhead();
      StringView peek = la.Up();
      if (Begins(peek, u"PAR") && !IsUpperLetter(peek[3]) && !(peek[3] >= u'0' && peek[3] <= u'9')) {
        found = true;
        break;
      }
    }
    collected += AnsiByteToChar(ch);
  }
  if (found) {
    String plain, codes;
    ExtractTagText(collected, plain, codes);
    if (plain.empty() && !textBefore) {
      FLastBoundaryPnt = Fpnt - 1;
      Advance(3);
      if (PeekText(1)[0] == u' ') Advance(1);
      return collected;
    }
  }
  Fpnt = start;
  return String();
}

}  // namespace zortf

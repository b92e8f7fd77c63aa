// The template scanner: walks a template's bytes once and reports what it finds to a handler, as
// a format-string parser reports literal text and replacement fields. A tag is text between two
// typed backslashes, which RTF writes as \\ or \'5c.
//
// The handler is a template parameter, so its calls are resolved at compile time; it is called
// once per text run, tag, group or table mark, never per byte. It provides:
//   void Text(int32_t end)              literal RTF up to position `end` (the cursor is there)
//   void Group(int32_t end)             a copied group that ends before `end` (the cursor is there)
//   void TableStart(int32_t at)         a table row begins with the control word at `at`
//   void TableEnd(int32_t at)           a table row ended; `at` is behind the word that ends it
//   void RowStart(int32_t at)           the \trowd at `at` begins a row (called before TableStart)
//   bool RowTaken()                     asked after Tag: whether the tag's handling moved the cursor
//                                       behind the row's end, taking the rest of the row
//   bool HeaderTable(rtf::HeaderTable)  the cursor is behind the opening brace of a header table:
//                                       false to leave it to the scanner, or true after moving the
//                                       cursor behind the table
//   void Boundary(int32_t at)           a paragraph-level control word's backslash is at `at`
//   void Tag(int32_t open, const String& body)
//                                       a complete tag whose opening delimiter is at `open`; the
//                                       cursor is behind its closing delimiter and the handler may
//                                       move it forward (to take the paragraph mark along)
//   void AbandonedTag(int32_t open, Char quote)
//                                       a tag that does not end as one; its text stays literal and
//                                       scanning goes on behind the opening delimiter; `quote` is
//                                       the quote mark left open when the body ran out, or 0
//   void End()                          the template ended while scanning literal RTF
// Positions are 1-based template positions, those of the cursor.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/codepage.h"
#include "platform/ustring.h"
#include "rtf/font_code_pages.h"
#include "rtf/quote_marks.h"
#include "rtf/reader.h"
#include "rtf/template_cursor.h"
#include "rtf/template_rules.h"
#include "rtf/unicode_skip.h"

namespace zortf {

struct TemplateScanOptions {
  // Tags in the result of a form field are tags; without it the whole field is copied.
  bool processFormFields = false;
};

template <class Handler>
class TemplateScanner final {
 public:
  // The scanner reads through `cursor`, whose position it shares with its owner, and follows the
  // \uc state in `unicodeSkip`, which tag texts read as well.
  TemplateScanner(rtf::TemplateCursor cursor, rtf::UnicodeSkip& unicodeSkip, TemplateScanOptions options,
                  Handler& handler)
      : c_(cursor), uc_(unicodeSkip), options_(options), h_(handler) {}

  // Scans to the template's end.
  void Run() {
    while (!c_.AtEnd()) ReadPiece();
  }

  // Scans literal RTF up to the next tag and reports it: ends with exactly one call of Tag,
  // AbandonedTag or End.
  void ReadPiece();

  // Inside a table row's paragraphs.
  bool InTable() const { return inTable_; }

 private:
  static constexpr int32_t kMaxTagBytes = 10000;

  // The bytes where literal text may stop being only text: backslash and braces.
  static constexpr std::array<bool, 256> kStop = [] {
    std::array<bool, 256> t{};
    t['\\'] = t['{'] = t['}'] = true;
    return t;
  }();

  void Text() { h_.Text(c_.Pos()); }
  void ReadTagBody(int32_t open);

  // Follows groups, fonts and \plain for the font code pages, where fonts declare sets.
  void OpenGroup() {
    uc_.OpenGroup();
    if (trackFonts_) fonts_.OpenGroup();
  }
  void CloseGroup() {
    uc_.CloseGroup();
    if (trackFonts_) {
      fonts_.CloseGroup();
      FollowFont();
    }
  }
  // After a change of font: the code page whose double-byte characters the text holds is the
  // font's where that is a double-byte one, else the run's.
  void FollowFont() {
    const int cp = fonts_.Current();
    const TAnsiCodePage* font = cp != 0 ? &TAnsiCodePage::Of(cp) : nullptr;
    pairs_ = font && font->DoubleByte() ? font : &run_;
  }
  // The font word or \plain whose backslash the cursor has just read, if it is one.
  void NoteFontWord() {
    const int32_t p = c_.Pos();
    if (c_.At(p) == 'f' && rtf::IsAsciiDigit(c_.At(p + 1))) {
      int32_t n = 0;
      for (int32_t k = p + 1; rtf::IsAsciiDigit(c_.At(k)) && n < 1000000; ++k) n = n * 10 + (c_.At(k) - '0');
      fonts_.SetFont(n);
      FollowFont();
    } else if (c_.At(p) == 'p' && c_.At(p + 1) == 'l' && c_.At(p + 2) == 'a' && c_.At(p + 3) == 'i' &&
               c_.At(p + 4) == 'n' && !rtf::IsAsciiLetter(c_.At(p + 5))) {
      fonts_.Plain();
      FollowFont();
    }
  }
  // The groups and fonts of a tag body, which the text around it goes on from.
  void FollowBody(const String& body) {
    rtf::BasicReader<Char> reader{StringView(body)};
    for (rtf::BasicToken<Char> t = reader.Next(); t.kind != rtf::TokenKind::kEnd; t = reader.Next()) {
      if (t.kind == rtf::TokenKind::kGroupOpen) fonts_.OpenGroup();
      if (t.kind == rtf::TokenKind::kGroupClose) fonts_.CloseGroup();
      if (t.kind == rtf::TokenKind::kControlWord && t.hasNumber && t.name == u"f") fonts_.SetFont(t.number);
      if (t.kind == rtf::TokenKind::kControlWord && t.name == u"plain") fonts_.Plain();
    }
    FollowFont();
  }

  rtf::TemplateCursor c_;
  // Double-byte characters (see rtf/double_byte.h) are those of the run's code page, or of the
  // font in force where its set is of a double-byte code page.
  const TAnsiCodePage& run_ = TAnsiCodePage::Current();
  rtf::FontCodePages fonts_{std::string_view(reinterpret_cast<const char*>(c_.Bytes()), static_cast<size_t>(c_.Length()))};
  const bool trackFonts_ = fonts_.Any();
  const TAnsiCodePage* pairs_ = &run_;
  rtf::UnicodeSkip& uc_;
  TemplateScanOptions options_;
  Handler& h_;
  bool inTable_ = false;
  bool rowOpen_ = false;  // a \trowd row that no \row has closed yet
};

template <class Handler>
void TemplateScanner<Handler>::ReadPiece() {
  using rtf::TemplateWordAt;
  using rtf::TemplateWordBegins;
  const uint8_t* bytes = c_.Bytes();
  const int32_t length = c_.Length();
  while (!c_.AtEnd()) {
    // Bytes that are no brace and no backslash only extend the current text run; so does a
    // double-byte character, whatever its second byte.
    int32_t q = c_.Pos();
    if (pairs_->DoubleByte()) {
      while (q <= length && !kStop[bytes[q - 1]]) q += std::max(1, c_.DoubleByteAt(q, *pairs_).length);
      q = std::min(q, length + 1);
    } else {
      while (q <= length && !kStop[bytes[q - 1]]) ++q;
    }
    if (q > c_.Pos()) {
      c_.SetPos(q);
      Text();
      continue;
    }
    if (pairs_->DoubleByte()) {
      // A double-byte character written \'hh\'hh is text, its second byte never a delimiter.
      const int32_t pairLength = c_.DoubleByteAt(c_.Pos(), *pairs_).length;
      if (pairLength > 0) {
        c_.Advance(pairLength);
        Text();
        continue;
      }
    }
    const uint8_t ch = c_.ReadChar();
    if (trackFonts_ && ch == '\\') NoteFontWord();
    Char next[2] = {0, 0};
    c_.PeekInto(next, 2);
    if (!rtf::MayStartTemplateWord(ch, next[0], next[1])) {
      // A brace, or a control word none of the checks below is about.
      if (ch == '{') OpenGroup();
      if (ch == '}') CloseGroup();
      Text();
      continue;
    }
    const rtf::Lookahead la = c_.LookAhead();
    const StringView peek = la.Up();
    if (rtf::BoundaryWordAt(ch, peek)) h_.Boundary(c_.Pos() - 1);
    if (ch == '{') {
      rtf::HeaderTable table = rtf::HeaderTableAt(peek);
      if (table == rtf::HeaderTable::kNone && rtf::MayBeListTable(peek)) {
        Char ahead[rtf::kListTableLookahead];
        c_.PeekInto(ahead, rtf::kListTableLookahead);
        for (Char& a : ahead) a = rtf::UpperAscii(a);
        table = rtf::ListTableAt(StringView(ahead, rtf::kListTableLookahead));
      }
      if (table != rtf::HeaderTable::kNone && h_.HeaderTable(table)) continue;
    }
    if (rtf::CopiedGroupAt(ch, peek, options_.processFormFields)) {
      c_.SetPos(rtf::BehindGroup(c_));
      h_.Group(c_.Pos());
      continue;
    }
    if (ch == '{') OpenGroup();
    if (ch == '}') CloseGroup();
    if (ch == '\\' && TemplateWordBegins(peek, u"UC") && rtf::IsAsciiDigit(peek[2])) {
      // The count's digits, looking at most 20 characters ahead.
      Char ahead[20];
      c_.PeekInto(ahead, 20);
      uc_.SetCount(DecimalPrefix(StringView(ahead, 20).substr(2)));
    }
    if (ch == '\\' && TemplateWordAt(peek, u"TROWD")) {
      // The table starts before the word, which belongs to the row's text.
      c_.Advance(-1);
      if (!rowOpen_) h_.RowStart(c_.Pos());
      h_.TableStart(c_.Pos());
      inTable_ = rowOpen_ = true;
      c_.Advance(1);
      Text();
    } else if (ch == '\\' && TemplateWordAt(peek, u"ROW")) {
      c_.Advance(3);
      Text();
      h_.TableEnd(c_.Pos());
      inTable_ = rowOpen_ = false;
    } else if (ch == '\\' && TemplateWordBegins(peek, u"INTBL")) {
      // The table starts before the word, which belongs to the row's text.
      c_.Advance(-1);
      h_.TableStart(c_.Pos());
      inTable_ = true;
      c_.Advance(1);
      Text();
    } else if (ch == '\\' && TemplateWordBegins(peek, u"PARD") && inTable_ && !rowOpen_) {
      c_.Advance(4);
      Text();
      h_.TableEnd(c_.Pos());
      inTable_ = false;
    } else if (ch == '\\' && !c_.AtEnd() && rtf::TagDelimiterAt(c_)) {
      ReadTagBody(c_.Pos() - 1);
      return;
    } else {
      Text();
    }
  }
  h_.End();
}

template <class Handler>
void TemplateScanner<Handler>::ReadTagBody(int32_t open) {
  // The rest of the opening delimiter: the second backslash, or the apostrophe and two digits.
  if (c_.ReadChar() == '\'') c_.Advance(2);
  const int32_t bodyStart = c_.Pos();
  String body;
  int32_t count = 0;
  Char quote = 0;  // the open quote's character, 0 outside quotes
  uint8_t ch = 0;
  // Appends the mark as it stands (its escapes and words in lower case, as tag texts read them)
  // and moves over the rest of it.
  // A double-byte character goes into the body as \u with its fallback, the form the tag text
  // reads whatever the code page.
  auto takePair = [&](Char c) {
    body += u"\\u" + IntToStr(static_cast<int16_t>(c)) + u" " + String(static_cast<size_t>(std::max(uc_.Count(), 0)), u'?');
  };
  auto takeMark = [&](const rtf::MarkedChar& m) {
    const int32_t at = c_.Pos() - 1;
    const bool pair = c_.DoubleByteAt(at, *pairs_).length > 0;
    if (pair) takePair(m.c);
    // A single byte of the code page is its character.
    if (!pair && c_.At(at) >= 128) body += m.c;
    for (int32_t k = 0; k < m.bytes && !pair && c_.At(at) < 128; ++k) {
      const uint8_t b = c_.At(at + k);
      body += m.bytes > 1 && b >= 'A' && b <= 'Z' ? static_cast<Char>(b - 'A' + 'a') : AnsiByteToChar(b);
    }
    c_.Advance(m.bytes - 1);
    count += m.bytes;
  };
  // The cases shared by text inside and outside quotes; false when the tag is cut short.
  auto takeOrdinary = [&](const rtf::Lookahead& la, bool checkBounds) {
    StringView peek = la.Raw();
    const rtf::DoubleByteChar pair = c_.DoubleByteAt(c_.Pos() - 1, *pairs_);
    if (pair.length > 0) {
      takePair(pair.c);
      c_.Advance(pair.length - 1);
      count += pair.length;
    } else if (ch == '\\' && peek[0] == u'\'') {
      body += u"\\'";
      body += peek.substr(1, 2);
      c_.Advance(3);
      count += 4;
    } else if (ch == '\\' && peek[0] == u'~') {
      body += u"\\~";
      c_.Advance(1);
      count += 2;
    } else {
      body += AnsiByteToChar(ch);
      if (checkBounds && (rtf::BoundaryWordAt(ch, la.Up()) ||
                          rtf::CopiedGroupAt(ch, la.Up(), options_.processFormFields)))
        return false;
      count += 1;
    }
    return true;
  };
  bool complete = false;
  while (count < kMaxTagBytes && !c_.AtEnd()) {
    ch = c_.ReadChar();
    const rtf::Lookahead la = c_.LookAhead();
    const bool delimiter = ch == '\\' && !c_.AtEnd() && rtf::TagDelimiterAt(c_);
    const rtf::MarkedChar mark = rtf::MarkedCharAt(c_, c_.Pos() - 1, uc_.Count(), *pairs_);
    if (quote == 0) {
      if (rtf::IsTagQuote(mark.c)) {
        takeMark(mark);
        quote = mark.c;
        continue;
      }
      if (delimiter) {
        complete = true;
        break;
      }
      if (!takeOrdinary(la, true)) break;
      continue;
    }
    if (rtf::ClosesTagQuote(quote, mark.c)) {
      takeMark(mark);
      quote = 0;
      continue;
    }
    if (delimiter) {
      // An escaped backslash inside quotes belongs to the text and stays escaped.
      body += u'\\';
      if (c_.ReadChar() == '\'') {
        Char digits[2];
        c_.PeekInto(digits, 2);
        body += u"'5";
        body += digits[1];
        c_.Advance(2);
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
    if (c_.ReadChar() == '\'') c_.Advance(2);
    if (trackFonts_) FollowBody(body);
    h_.Tag(open, body);
    if (h_.RowTaken()) inTable_ = rowOpen_ = false;
    return;
  }
  c_.SetPos(bodyStart);
  Text();
  h_.AbandonedTag(open, quote);
}

}  // namespace zortf

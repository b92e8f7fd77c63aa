// Taking a command's paragraph mark along when the command stands alone in its paragraph.
#include "template/command_paragraph.h"

#include "platform/codepage.h"
#include "rtf/template_rules.h"
#include "template/tag_text.h"

namespace zortf {

// A command is alone in its paragraph only with at most this many bytes of RTF codes between the
// paragraph's start and the command, and between the command and its paragraph mark. No word
// processor writes that much formatting around a paragraph without text; the bound keeps a
// paragraph full of commands from being read once for each of them.
constexpr int32_t kMaxCommandParagraphCodes = 4096;

String TakeCommandParagraph(rtf::TemplateCursor cursor, rtf::TZoQuoteRule& quotes, rtf::UnicodeSkip& unicodeSkip,
                            int32_t& lastBoundary, int32_t commandPnt) {
  const int32_t start = cursor.Pos();
  bool textBefore = false;
  if (lastBoundary >= 0 && commandPnt - lastBoundary > kMaxCommandParagraphCodes) return String();
  if (lastBoundary >= 0 && lastBoundary < commandPnt) {
    cursor.SetPos(lastBoundary);
    String before;
    uint8_t ch = 0;
    while (cursor.Pos() < commandPnt && !cursor.AtEnd()) {
      ch = cursor.ReadChar();
      before += AnsiByteToChar(ch);
    }
    String plain, codes;
    ExtractTagText(quotes, unicodeSkip, before, plain, codes);
    textBefore = !plain.empty();
  }
  cursor.SetPos(start);
  String collected;
  bool found = false;
  uint8_t ch = 0;
  while (!cursor.AtEnd() && cursor.Pos() - start <= kMaxCommandParagraphCodes) {
    ch = cursor.ReadChar();
    if (ch == '\\') {
      const rtf::Lookahead la = cursor.LookAhead();
      StringView peek = la.Up();
      if (rtf::TemplateWordBegins(peek, u"PAR") && !rtf::IsAsciiLetter(peek[3]) && !rtf::IsAsciiDigit(peek[3])) {
        found = true;
        break;
      }
    }
    collected += AnsiByteToChar(ch);
  }
  if (found) {
    String plain, codes;
    ExtractTagText(quotes, unicodeSkip, collected, plain, codes);
    if (plain.empty() && !textBefore) {
      lastBoundary = cursor.Pos() - 1;
      cursor.Advance(3);
      Char next = 0;
      cursor.PeekInto(&next, 1);
      if (next == u' ') cursor.Advance(1);
      return collected;
    }
  }
  cursor.SetPos(start);
  return String();
}

}  // namespace zortf

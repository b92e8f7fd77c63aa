// The component's steps around the template scanner (template/template_scanner.h): passing over a
// group, and taking a command's paragraph mark along.
#include "platform/codepage.h"
#include "report/base_rtf_report.h"
#include "rtf/template_rules.h"

namespace zortf {

void TZoBaseRTFReport::SkipGroup(bool write) {
  const int32_t open = Fpnt - 1;  // the opening brace, just read
  const int32_t behind = rtf::BehindGroup(Cursor());
  if (write) WriteBytes(FPFile, open, behind - 1 - open);
  Fpnt = behind;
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
      if (rtf::TemplateWordBegins(peek, u"PAR") && !rtf::IsAsciiLetter(peek[3]) && !rtf::IsAsciiDigit(peek[3])) {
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

// The template bytes in memory and the cursor over them: 1-based, reading 26 at and past the end.
#include <algorithm>
#include <climits>

#include "platform/codepage.h"
#include "platform/files.h"
#include "report/base_rtf_report.h"
#include "rtf/template_rules.h"
#include "template/command_paragraph.h"
#include "template/tag_text.h"

namespace zortf {

void TZoBaseReport::SetTemplateBuffer(ByteArray Buffer, int Size) {
  if (FExecute) throw EIOError(u"Can't set template while executing report");
  // The cursor never reads past the bytes there are, whatever size the caller gives.
  FPFile = std::move(Buffer);
  Flent = static_cast<int32_t>(std::min<int64_t>(Size, static_cast<int64_t>(FPFile.size())));
  FTmLoaded = true;
  FInFile.clear();
}

void TZoBaseReport::FreeTemplate() {
  if (!FTmLoaded) return;
  FPFile.reset();
  FTmLoaded = false;
  Fpnt = 1;
  Flent = -1;
}

void TZoBaseReport::LoadTemplate() {
  Fpnt = 1;
  if (FTmLoaded) {
    CheckTemplateSize(Flent);
    return;
  }
  int64_t size = FileSize(FInFile);
  if (size < 0) throw EIOError(u"Can't read file " + FInFile);
  CheckTemplateSize(size);
  ByteArray bytes(static_cast<size_t>(size));
  int64_t read = 0;
  {
    TFileStream f(FInFile, TFileMode::fmOpenRead);
    read = f.Read(bytes.data(), size);
  }
  FPFile = std::move(bytes);
  Flent = static_cast<int32_t>(read);
  if (read < size) throw EIOError(u"Can't read report template from file: " + FInFile);
}

void TZoBaseReport::CheckTemplateSize(int64_t size) const {
  // The cursor and the command stream count template positions in 32 bits.
  const int64_t limit = std::min<int64_t>(FLimits.MaxTemplateSize, INT32_MAX - 1);
  if (size > limit) RaiseLimit(u"Template of " + IntToStr(size) + u" bytes", limit, u"MaxTemplateSize");
}

void TZoBaseReport::ReleaseTemplateBytes() { FPFile.reset(); }

void TZoBaseRTFReport::ReadChar(uint8_t& ch) { ch = Cursor().ReadChar(); }

void TZoBaseRTFReport::PeekInto(Char* out, int n) const {
  int32_t p = Fpnt;
  rtf::TemplateCursor(FPFile.data(), Flent, p).PeekInto(out, n);
}

String TZoBaseRTFReport::PeekText(int n) {
  String r(static_cast<size_t>(n), u'\0');
  PeekInto(r.data(), n);
  return r;
}

TZoLookahead TZoBaseRTFReport::LookAhead() const {
  int32_t p = Fpnt;
  return rtf::TemplateCursor(FPFile.data(), Flent, p).LookAhead();
}

void TZoBaseRTFReport::SkipGroup(bool write) {
  const int32_t open = Fpnt - 1;  // the opening brace, just read
  const int32_t behind = rtf::BehindGroup(Cursor());
  if (write) WriteBytes(FPFile, open, behind - 1 - open);
  Fpnt = behind;
}

String TZoBaseRTFReport::TakeCommandParagraph() {
  return zortf::TakeCommandParagraph(Cursor(), *this, FUnicodeSkip, FLastBoundaryPnt, FKwdPnt);
}

void TZoBaseRTFReport::ExtractTagText(const String& body, String& plain, String& codes) {
  zortf::ExtractTagText(*this, FUnicodeSkip, body, plain, codes);
}

}  // namespace zortf

// The template bytes in memory and the cursor over them: 1-based, reading 26 at and past the end.
#include <algorithm>
#include <climits>

#include "platform/codepage.h"
#include "platform/files.h"
#include "report/base_rtf_report.h"

namespace zortf {

namespace {
constexpr uint8_t kEndMarker = 26;
bool IsSkippedControl(uint8_t b) { return b < 32 && b != 10 && b != 9; }
}  // namespace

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

void TZoBaseRTFReport::ReadChar(uint8_t& ch) {
  do {
    if (AtTemplateEnd()) {
      ch = kEndMarker;
    } else {
      ch = FPFile[static_cast<size_t>(Fpnt - 1)];
      ++Fpnt;
    }
  } while (IsSkippedControl(ch) && !AtTemplateEnd());
}

void TZoBaseRTFReport::PeekInto(Char* out, int n) const {
  int32_t p = Fpnt;
  int k = 0;
  while (k < n) {
    if (Flent < p) {
      out[k++] = static_cast<Char>(kEndMarker);
      continue;
    }
    uint8_t b = FPFile[static_cast<size_t>(p - 1)];
    ++p;
    // A control byte is passed over while more bytes follow it; the last byte always counts.
    if (b < 32 && b != 9 && p <= Flent) continue;
    out[k++] = AnsiByteToChar(b);
  }
}

String TZoBaseRTFReport::PeekText(int n) {
  String r(static_cast<size_t>(n), u'\0');
  PeekInto(r.data(), n);
  return r;
}

TZoLookahead TZoBaseRTFReport::LookAhead() const {
  TZoLookahead la;
  constexpr int n = TZoLookahead::kSize;
  // Printable ASCII is the same character in every code page: the common case needs no lookup.
  bool plain = Fpnt >= 1 && Fpnt + n - 1 <= Flent;
  if (plain) {
    const uint8_t* p = FPFile.data() + (Fpnt - 1);
    for (int i = 0; i < n; ++i) {
      if (p[i] < 32 || p[i] >= 128) {
        plain = false;
        break;
      }
      la.raw[i] = p[i];
      la.up[i] = (p[i] >= 'a' && p[i] <= 'z') ? static_cast<Char>(p[i] - 32) : p[i];
    }
  }
  if (!plain) {
    PeekInto(la.raw, n);
    for (int i = 0; i < n; ++i) la.up[i] = UpCaseAscii(la.raw[i]);
  }
  return la;
}

}  // namespace zortf

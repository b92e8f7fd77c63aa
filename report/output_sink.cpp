// Where a run writes: the temporary stream of the replay (memory when the caller's sink is a
// memory stream, else a temporary file), then the final sink (the OutFile it creates, or the
// caller's stream); and the names of temporary and output files.
#include "platform/clock_random.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/new_file.h"
#include "report/base_rtf_report.h"

namespace zortf {

void TZoBaseReport::CreateTempOutput() {
  FTmpStream.reset();
  FTmpFileName.clear();
  // A caller that keeps nothing of the document needs nothing kept of the replay either.
  if (FUseStream && dynamic_cast<TDiscardStream*>(FOutStream)) {
    FTmpStream = std::make_unique<TDiscardStream>();
    LimitTempOutput();
    return;
  }
  if (FUseStream && dynamic_cast<TMemoryStream*>(FOutStream)) {
    FTmpStream = std::make_unique<TMemoryStream>();
    LimitTempOutput();
    return;
  }
  // Written through the descriptor that created it: the name is never opened again, so nothing
  // put at the name in the meantime is written. (Not truncated either: a truncated file has its
  // data flushed to disk when it is closed on ext4 and others, which a temporary file need not.)
  TStopSignalsHeldBack heldBack;
  auto file = CreateUniqueTempStream(u"zor");
  FTmpFileName = file->FileName();
  FTmpFileHeld = std::make_unique<TRemovedOnStop>(StringToUtf8(FTmpFileName));
  FTmpStream = std::move(file);
  LimitTempOutput();
}

void TZoBaseReport::LimitTempOutput() {
  const int64_t limit = FLimits.MaxOutputSize;
  FTmpStream->LimitSize(limit, [limit](int64_t size) {
    RaiseLimit(u"Output of " + IntToStr(size) + u" bytes", limit, u"MaxOutputSize");
  });
}

void TZoBaseReport::OpenOutput() {
  if (FUseStream) {
    FOutStream->SetPosition(0);
    FOutf = FOutStream;
    return;
  }
  FOutReplacement = std::make_unique<TReplacementFile>(FOutFile);
  FOutf = &FOutReplacement->Stream();
  FOutfCreated = true;
}

void TZoBaseReport::CommitOutput() {
  if (FOutReplacement) FOutReplacement->Commit();
}

void TZoBaseReport::CloseOutput() {
  if (FUseStream) {
    if (FOutf && FOutf == FOutStream) FOutStream->SetPosition(0);
    return;
  }
  if (FOutfCreated && FOutf) {
    FOutReplacement.reset();
    FOutf = nullptr;
    FOutfCreated = false;
  }
}

void TZoBaseReport::FreeTempOutput() {
  if (FOutf == FTmpStream.get()) FOutf = nullptr;
  FTmpStream.reset();
  if (!FTmpFileName.empty()) {
    DeleteFile(FTmpFileName);
    FTmpFileName.clear();
    FTmpFileHeld.reset();
  }
}

void TZoBaseReport::WriteText(StringView s) {
  if (s.empty()) return;
  FTextBytes.clear();
  AppendAnsi(s, FTextBytes);
  FOutf->WriteBytes(FTextBytes);
}

void TZoBaseReport::WriteBytes(const ByteArray& data, int32_t start, int32_t count) {
  if (count > 0) FOutf->WriteBuffer(data.data() + start, count);
}

String TZoBaseReport::CreateTmpFileName(const String& Prefix) { return CreateUniqueTempFile(Prefix); }

String TZoBaseRTFReport::CreateFileName(const String& Directory, const String& Prefix) {
  return CreateFileName(Directory, Prefix, u".doc");
}

String TZoBaseRTFReport::CreateFileName(const String& Directory, const String& Prefix, const String& Extension) {
  String dir = Directory;
  if (!dir.empty() && !DirectoryExists(dir))
    throw EIOError(u"CreateFileName: directory " + Directory + u" does not exist");
  if (!dir.empty() && dir.back() != u'/') dir += u'/';
  String ext = Extension;
  if (!ext.empty() && ext.front() != u'.') ext.insert(ext.begin(), u'.');
  String ticks = IntToHex(GetTickCount(), 8);
  size_t firstNonZero = ticks.find_first_not_of(u'0');
  ticks = firstNonZero == String::npos ? String(u"0") : ticks.substr(firstNonZero);
  Randomize();
  String random = IntToHex(static_cast<uint64_t>(Random(65535)), 4);
  return dir + Prefix + ticks + random + ext;
}

}  // namespace zortf

// The block stack: opening and closing blocks while compiling, switching between them and iterating
// a scan's dataset while replaying, and the brace-balancing values of a block.
#include "commands/block_stack.h"

#include <algorithm>
#include <cstdint>

#include "commands/pass.h"
#include "platform/dataset.h"
#include "program/record_kinds.h"

namespace zortf {

// ---- One block -----------------------------------------------------------------------------------

TZoScanInfo::TZoScanInfo(TZoRTF* OwnerReport, int32_t CmPosition, int32_t ScanPnt, int32_t Number, int32_t Level,
                         TDataSet* DataSet, bool NewPage, bool NoEof, bool IsWhile, String WhileString,
                         int32_t ZoLngId)
    : FOwnerReport(OwnerReport),
      FScanPnt(ScanPnt),
      FCmPosition(CmPosition),
      FNumber(Number),
      FLevel(Level),
      FEntryCmPosition(CmPosition),
      FScanEntryPnt(ScanPnt),
      FDataSet(DataSet),
      FNewPage(NewPage),
      FNoEof(NoEof),
      FIsWhile(IsWhile),
      FWhileString(std::move(WhileString)),
      FzolngId(ZoLngId) {}

void TZoScanInfo::SetSelectedRows(TBookmarkList* Value) {
  FBookMarkList = Value;
  if (!Value) FUseBookMarkList = false;
}

// ---- The stack while compiling -------------------------------------------------------------------

void TZoScans::EnterScan(int32_t m_cmpos, int32_t m_pnt, TDataSet* Ds, bool m_page, bool m_noeof, bool m_iswhile,
                         const String& swh, int32_t meklngId) {
  const int64_t depthLimit = FLimits ? FLimits->MaxBlockDepth : TZoLimits{}.MaxBlockDepth;
  if (FScLevel >= depthLimit) RaiseLimit(u"Blocks nested " + IntToStr(FScLevel + 1) + u" deep", depthLimit, u"MaxBlockDepth");
  // Blocks are numbered in 16 bits in the command stream.
  if (FScCount == UINT16_MAX) throw ELimitExceeded(u"More than 65535 blocks in one template");
  ++FScLevel;
  if (FScLevelMax < FScLevel) FScLevelMax = FScLevel;
  ++FScCount;
  FArrScanInfo.push_back(std::make_unique<TZoScanInfo>(FOwnerReport, m_cmpos, m_pnt, FScCount, FScLevel, Ds, m_page,
                                                       m_noeof, m_iswhile, swh, meklngId));
  if (FScanNum.size() < FScLevel) FScanNum.resize(FScLevel);
  FScanNum[FScLevel - 1u] = FScCount;
}

void TZoScans::ExitScan() {
  if (FScLevel == 0) return;
  if (--FScLevel == 0) {
    FScLevelMax = 0;
    FScanNum.clear();
  }
}

uint16_t TZoScans::CurrentScanNum() const {
  // While replaying, FScanNum is empty: no block is open then.
  return FScLevel > 0 && FScLevel <= FScanNum.size() ? FScanNum[FScLevel - 1u] : 0;
}

namespace {

// The messages of a block command out of place, indexed by TZoBlockCommand.
struct TZoBlockCommandMessages {
  bool scan;  // EIllegalScanUse, else EIllegalIFUse
  const char16_t* outside;
  const char16_t* notExpected;
};
constexpr TZoBlockCommandMessages kBlockCommandMessages[] = {
    {true, u"Error: Scanentry must be after scan: ", u"Error: Scanentry is not expected: "},
    {true, u"Error: Scanfooter must be after Scan: ", u"Error: Scanfooter is not expected: "},
    {true, u"Error: Endscan must be after scan: ", u"Error: Endscan is not expected: "},
    {false, u"Error: \"else\" must be after \"if\": ", u"Error: \"else\" is not expected: "},
    {false, u"Error: \"endif\" must be after \"if\": ", u"Error: \"endif\" is not expected: "},
    {false, u"Error: \"elseif\" must be after \"if\": ", u"Error: \"elseif\" is not expected: "},
};

}  // namespace

void CheckBlockCommandPlace(const TZoScans& scans, TZoBlockCommand command, const String& tagText) {
  const TZoBlockCommandMessages& m = kBlockCommandMessages[static_cast<size_t>(command)];
  const TZoScanInfo* top = scans.CurrentTopScanInfo();
  const char16_t* message = !top                                        ? m.outside
                            : !BlockCommandAllowed(top->ZoLngId(), command) ? m.notExpected
                                                                          : nullptr;
  if (!message) return;
  if (m.scan) throw EIllegalScanUse(message + tagText);
  throw EIllegalIFUse(message + tagText);
}

TZoScanInfo* TZoScans::CurrentTopScanInfo() const { return ScanInfo(CurrentScanNum()); }

bool TZoScans::IsBlockOpen(int32_t kind) const {
  for (size_t depth = 0; depth < FScLevel && depth < FScanNum.size(); ++depth)
    if (const TZoScanInfo* info = ScanInfo(FScanNum[depth]); info && info->FzolngId == kind) return true;
  return false;
}

TZoScanInfo* TZoScans::EnclosingBlock(const TZoScanInfo& block) const {
  for (int32_t n = block.FNumber - 1; n >= 1; --n) {
    TZoScanInfo* info = ScanInfo(static_cast<uint16_t>(n));
    if (info && info->FLevel < block.FLevel) return info;
  }
  return nullptr;
}

void TZoScans::SetScanEntry(int32_t m_cmpos, int32_t m_pnt) {
  TZoScanInfo* info = CurrentTopScanInfo();
  if (!info) return;
  info->FScanEntryPnt = m_pnt;
  info->FEntryCmPosition = m_cmpos;
  info->FIsEntry = true;
}

void TZoScans::SetScanFooter(int32_t m_cmpos, int32_t m_pnt) {
  TZoScanInfo* info = CurrentTopScanInfo();
  if (!info) return;
  info->FScanFooterPnt = m_pnt;
  info->FFooterCmPosition = m_cmpos;
  info->FIsFooter = true;
}

// ---- The table while replaying -------------------------------------------------------------------

TZoScanInfo* TZoScans::ScanInfo(uint16_t n) const {
  return n >= 1 && n <= FArrScanInfo.size() ? FArrScanInfo[n - 1u].get() : nullptr;
}

void TZoScans::SetCurrentScan(uint16_t n) {
  FNum = n;
  const TZoScanInfo* info = ScanInfo(n);
  FScLevel = info ? static_cast<uint16_t>(info->FLevel) : 0;
}

TZoScanInfo* TZoScans::CurrentScanInfo() const { return ScanInfo(FNum); }

int32_t TZoScans::ScanPnt() const {
  const TZoScanInfo* info = CurrentScanInfo();
  return info ? info->FScanPnt : 0;
}

int32_t TZoScans::ScanEntryPnt() const {
  const TZoScanInfo* info = CurrentScanInfo();
  return info ? info->FScanEntryPnt : 0;
}

void TZoScans::GoFirst() {
  TZoScanInfo* info = CurrentScanInfo();
  // A while-scan over a dataset continues from the dataset's current record.
  if (!info || info->FIsWhile || !info->FDataSet) return;
  if (!info->FUseBookMarkList) {
    info->FDataSet->First();
    return;
  }
  info->FBookMarkPos = 0;
  if (info->FBookMarkList && info->FBookMarkList->Count() > 0)
    info->FDataSet->GotoBookmark(info->FBookMarkList->Items(0));
}

void TZoScans::GoNext() {
  TZoScanInfo* info = CurrentScanInfo();
  if (!info || !info->FDataSet) return;
  if (!info->FUseBookMarkList) {
    info->FDataSet->Next();
    return;
  }
  ++info->FBookMarkPos;
  if (info->FBookMarkList && info->FBookMarkPos < info->FBookMarkList->Count())
    info->FDataSet->GotoBookmark(info->FBookMarkList->Items(info->FBookMarkPos));
}

bool TZoScans::NotDataSetEof() const {
  const TZoScanInfo* info = CurrentScanInfo();
  if (!info) return false;
  if (!info->FDataSet) return info->FIsWhile;
  if (!info->FUseBookMarkList) return !info->FDataSet->Eof();
  return info->FBookMarkList && info->FBookMarkPos < info->FBookMarkList->Count();
}

bool TZoScans::LastManageResult() const { return FManageResult && *FManageResult; }

bool TZoScans::NotEof() const {
  const TZoScanInfo* info = CurrentScanInfo();
  return NotDataSetEof() && (!info->FIsWhile || LastManageResult());
}

// ---- Brace balancing -----------------------------------------------------------------------------

namespace {

template <class CharT>
void AppendBracesOf(std::basic_string_view<CharT> text, String& braces) {
  for (size_t i = 0; i < text.size(); ++i) {
    const CharT c = text[i];
    if ((c == CharT('{') || c == CharT('}')) && (i == 0 || text[i - 1] != CharT('\\')))
      braces += static_cast<Char>(c);
  }
}

bool IsScanStart(int32_t id) { return id == rkScan || id == rkWhileScan; }

// A record read ahead of the replay, with the texts whose braces count: for a text run the template
// bytes it covers, for an operand or expression head its residual RTF, for raw RTF its text, for a
// command record its two texts.
struct TZoPeekedRecord {
  int32_t id = 0;
  std::string_view bytes;
  String text1;
  String text2;

  String Braces() const {
    String b;
    AppendBraces(bytes, b);
    AppendBraces(text1, b);
    AppendBraces(text2, b);
    return b;
  }
};

}  // namespace

void AppendBraces(std::string_view text, String& braces) { AppendBracesOf(text, braces); }
void AppendBraces(StringView text, String& braces) { AppendBracesOf(text, braces); }

String DropEmptyGroups(StringView braces) {
  String out;
  for (size_t i = 0; i < braces.size(); ++i) {
    if (braces[i] == u'{' && i + 1 < braces.size() && braces[i + 1] == u'}')
      ++i;
    else
      out += braces[i];
  }
  return out;
}

int32_t BraceCount(StringView braces) {
  int32_t n = 0;
  for (Char c : braces) n += c == u'{' ? 1 : c == u'}' ? -1 : 0;
  return n;
}

// Both values are read ahead from the block's opening record with a reader of their own; the
// opening record is then read again, so the replay goes on where it was: after that record, with
// the cursor at the block's ScanPnt.
void TZoPass::ComputeBlockBalance(TZoScanInfo& info) {
  TZoRecordReader in(FChannel.Stream());
  TZoRecord record;
  TZoPeekedRecord r;
  // Reads the next record and the texts whose braces count; an expression is passed over to its
  // end record.
  auto read = [this, &in, &record, &r] {
    const int32_t previousPnt = record.header.pnt;
    in.ReadRecord(record);
    r.id = record.header.id;
    r.bytes = {};
    r.text1.clear();
    r.text2.clear();
    switch (PayloadShapeOf(r.id)) {
      case TZoPayloadShape::None:
        if (r.id == rkText) {
          const std::string_view all = FTemplate.bytes.view();
          const size_t from = static_cast<size_t>(std::max(previousPnt - 1, 0));
          if (from < all.size())
            r.bytes = all.substr(from, static_cast<size_t>(std::max(record.header.pnt - previousPnt, 0)));
        }
        break;
      case TZoPayloadShape::Text: r.text1 = record.text1; break;
      case TZoPayloadShape::Command:
      case TZoPayloadShape::BlockOpen:
        r.text1 = record.text1;
        r.text2 = record.text2;
        break;
      case TZoPayloadShape::Operand: r.text1 = record.operand.sout; break;
      case TZoPayloadShape::ExprHead:
        r.text1 = record.operand.sout;
        do in.ReadRecord(record);
        while (record.header.id != rkExprEnd && record.header.id != rkEnd);
        break;
      case TZoPayloadShape::Number:
      case TZoPayloadShape::Apply: break;
    }
  };
  const bool scan = info.ZoLngId() == bkScan;

  // The empty balance: the braces of everything up to the block's own end record, empty pairs
  // dropped.
  in.JumpTo(info.CmPosition());
  read();
  String braces;
  AppendBraces(r.text2, braces);
  for (int32_t depth = 1;;) {
    read();
    if (r.id == rkEnd) break;
    if (scan ? IsScanStart(r.id) : r.id == rkBlockOpen) {
      ++depth;
    } else if (r.id == (scan ? rkEndScan : rkBlockEnd) && --depth == 0) {
      break;
    }
    braces += r.Braces();
  }
  info.SetEmptyBalance(DropEmptyGroups(braces));

  // The full balance of a scan: one repetition, from the scan record or its SCANENTRY record up to
  // the record that ends the repetition; a nested scan counts only its outer texts.
  if (scan) {
    in.JumpTo(info.CmPosition());
    read();
    String start = r.text2;
    if (info.IsEntry()) {
      for (int32_t depth = 0;;) {
        read();
        if (r.id == rkEnd) break;
        if (IsScanStart(r.id)) {
          ++depth;
        } else if (r.id == rkEndScan) {
          --depth;
        } else if (r.id == rkScanEntry && depth == 0) {
          start = r.text2;
          break;
        }
      }
    }
    braces.clear();
    AppendBraces(start, braces);
    const int32_t ending = info.IsFooter() ? rkScanFooter : rkEndScan;
    for (;;) {
      read();
      if (r.id == rkEnd) break;
      if (r.id == ending) {
        AppendBraces(r.text1, braces);
        break;
      }
      if (IsScanStart(r.id)) {
        AppendBraces(r.text1, braces);
        for (int32_t depth = 1; depth > 0 && r.id != rkEnd;) {
          read();
          if (IsScanStart(r.id)) ++depth;
          if (r.id == rkEndScan) --depth;
        }
        if (r.id == rkEnd) break;
        AppendBraces(r.text2, braces);
        continue;
      }
      if (r.id == rkText || r.id == rkRtf || r.id == rkExprHead || r.id == rkBlockOpen || r.id == rkBlockEnd ||
          IsOperandRecord(r.id))
        braces += r.Braces();
    }
    info.SetFullBalance(BraceCount(braces));
  }

  FChannel.Reader().JumpTo(info.CmPosition());
  FChannel.ReadHeader();
  FChannel.Reader().SkipPayload();
  FChannel.ReadTrailer();
  FTemplate.pnt = info.ScanPnt();
  info.SetBalance(true);
}

}  // namespace zortf

// Block commands and table rows. A block command at the start of a row's first cell (nothing
// shows between the row's \trowd and it) has its records put in front of the row; one at the end
// of a row's last cell (nothing shows between it and the row's \row) has its records put behind
// the row. So a SCAN from the first cell to the last repeats whole rows, definitions and \row
// included, and a row that holds nothing but block commands vanishes with them. A block that
// opens in a cell closes in the same cell, or the table would come out corrupted.
#include "commands/block_stack.h"
#include "program/tag_kinds.h"
#include "report/zortf.h"
#include "rtf/table_row.h"

namespace zortf {

namespace {

enum class BlockRole { kNone, kOpens, kContinues, kCloses };

BlockRole RoleOf(int32_t kind) {
  switch (kind) {
    case tgScan:
    case tgIf: return BlockRole::kOpens;
    case tgElse:
    case tgElsIf:
    case tgScanEntry:
    case tgScanFooter: return BlockRole::kContinues;
    case tgEndScan:
    case tgEndIf: return BlockRole::kCloses;
    default: return BlockRole::kNone;
  }
}

}  // namespace

TZoRTF::TZoStreamMark TZoRTF::StreamMark() const { return TZoStreamMark{FCmStream->Size(), FCm.lastId, FCm.pos}; }

void TZoRTF::TruncateStream(const TZoStreamMark& mark) {
  FCmStream->Truncate(mark.size);
  FCm.lastId = mark.lastId;
  FCm.pos = mark.pos;
}

void TZoRTF::NoteRowStart(int32_t at) {
  FRow = TZoRow{};
  FRow.start = at;
  FRow.mark = StreamMark();
  FRow.tags = FTagSpans.size();
}

void TZoRTF::NoteCellEnd(int32_t at) {
  const std::string_view t = TemplateText();
  const auto i = static_cast<size_t>(at - 1);
  if (t.substr(i, 5) == "\\cell" && (i + 5 >= t.size() || !rtf::IsAsciiLetter(t[i + 5]))) ++FCellCount;
}

void TZoRTF::CompileTagInRow(TZoStreamMark& undo) {
  TZoPassContext& ctx = FPass.ctx;
  const BlockRole role = RoleOf(ctx.kind);
  if (role == BlockRole::kNone) {
    FPass.CompileTag();
    return;
  }
  const std::string_view bytes = TemplateText();
  const int32_t open = FKwdPnt, end = Fpnt;
  // At the row's start: the row's only tags so far are block commands at its start, and nothing
  // shows before this one.
  bool atStart = false, atEnd = false;
  size_t rowEnd = std::string_view::npos;
  if (FInTable && FRow.start > 0 && FTagSpans.size() == FRow.tags + FRow.front.size() + 1) {
    const int32_t from = FRow.front.empty() ? FRow.start : FRow.front.back().end;
    atStart = !rtf::ReadRowStretch(bytes, static_cast<size_t>(from - 1), static_cast<size_t>(open - 1)).shows;
  }
  if (FInTable && FRow.start > 0) {
    const int depth =
        rtf::ReadRowStretch(bytes, static_cast<size_t>(FRow.start - 1), static_cast<size_t>(end - 1)).depth;
    const rtf::RowStretch rest = rtf::ReadRowStretch(bytes, static_cast<size_t>(end - 1), bytes.size(), depth);
    atEnd = !rest.shows && rest.cells > 0 && rest.rowEnd != std::string_view::npos;
    rowEnd = rest.rowEnd;
  }
  const int32_t place = !FInTable || atStart || atEnd ? -1 : FCellCount;

  if (role != BlockRole::kOpens) {
    const TZoScanInfo* block = Scans() ? Scans()->CurrentTopScanInfo() : nullptr;
    const auto n = block ? static_cast<size_t>(block->Number()) : 0;
    if (n >= 1 && n <= FBlockCells.size() && FBlockCells[n - 1] != place) {
      const String message = u"Block command " + ctx.tagText +
                             u" does not stand in the table cell where its block opened: a block over table rows opens "
                             u"at the start of a row's first cell and closes at the end of a row's last cell";
      if (block->ZoLngId() == bkScan) throw EIllegalScanUse(message);
      throw EIllegalIFUse(message);
    }
  }

  const String codes = ctx.codes;
  ctx.takesRows = atStart || atEnd;
  if (atStart && atEnd) {
    // The row holds nothing but block commands: it goes with them.
    TruncateStream(FRow.mark);
    undo = FRow.mark;
    Fpnt = static_cast<int32_t>(rowEnd) + 1;
    ctx.codes.clear();
    FPass.CompileTag();
    FInTable = false;
    FRow = TZoRow{};
    FRowTaken = true;
  } else if (atStart) {
    // The records go in front of the row; the row's start, with the commands' codes in place of
    // their tags, is written again behind them.
    TruncateStream(FRow.mark);
    undo = FRow.mark;
    ctx.codes.clear();
    FPass.CompileTag();
    FRow.mark = StreamMark();
    FRow.front.push_back(TZoRowCommand{open, Fpnt, codes});
    const int32_t behind = Fpnt;
    Fpnt = FRow.start;
    CmPutTableStart();
    for (const TZoRowCommand& c : FRow.front) {
      Fpnt = c.start;
      CmPutText();
      Fpnt = c.end;
      FChannel.PutRtf(c.codes);
    }
    Fpnt = behind;
  } else if (atEnd) {
    // The rest of the row is written first, then the records behind it.
    FChannel.PutRtf(codes);
    Fpnt = static_cast<int32_t>(rowEnd) + 1;
    CmPutText();
    CmPutTableEnd();
    FInTable = false;
    ctx.codes.clear();
    FPass.CompileTag();
    FRow = TZoRow{};
    FRowTaken = true;
  } else {
    FPass.CompileTag();
  }
  ctx.takesRows = false;
  if (Scans())
    while (FBlockCells.size() < Scans()->ScCount()) FBlockCells.push_back(place);
}

}  // namespace zortf

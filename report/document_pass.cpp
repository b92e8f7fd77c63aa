// The document pass: compile the template into the command stream, replay the stream into the
// temporary output, then copy that into the final output with the rebuilt header tables.
#include <cstring>
#include <optional>
#include <utility>

#include "platform/codepage.h"
#include "platform/files.h"
#include "program/record_kinds.h"
#include "report/zortf.h"
#include "template/template_scanner.h"

namespace zortf {

namespace {

bool BeginsWithRtf(const ByteArray& bytes, int32_t length) {
  return length >= 5 && bytes.size() >= 5 && std::memcmp(bytes.data(), "{\\rtf", 5) == 0;
}

}  // namespace

void TZoRTF::ProcessTemplate() {
  FPass.ctx.langText = IntToStr(FLang);
  FDocColorCount = 0;
  FDocColorTable.clear();
  DetachOutput();
  FreeTableLists();
  FLastBoundaryPnt = -1;
  FKwdPnt = -1;
  FOutTab.clear();
  FWriter.BeginRun();
  FTagSpans.clear();
  TZoPassPhase phase = TZoPassPhase::Preparing;
  const TPictureLimitScope pictureLimits(FLimits.MaxPictureSide, FLimits.MaxPicturePixels);
  // The run reads and writes in its own code page, whatever other threads do.
  std::optional<TCodePageScope> codePage;
  try {
    BeginCompile();
    codePage.emplace(RunCodePage());
    if (!BeginsWithRtf(FPFile, Flent)) {
      if (!FTmLoaded) ReleaseTemplateBytes();
      throw EBadRtfFormat(u"Template is not RTF file.");
    }
    if (FileExists(FOutFile)) DeleteFile(FOutFile);

    phase = TZoPassPhase::Compiling;
    CompileTemplate();
    if (FCheck) {
      CollectCheckedTags();
      EndCheckedCompile();
    }
    phase = TZoPassPhase::Ending;
    EndCompile();
    phase = TZoPassPhase::Replaying;
    ReplayCommands();
    phase = TZoPassPhase::Copying;
    FinalCopy();
  } catch (...) {
    NoteFailurePlace(phase);
    if (FCheck && phase == TZoPassPhase::Compiling) CollectCheckedTags();
    // A final copy that failed part way leaves no part of the document behind: the output takes
    // its name only once complete.
    CleanUpPass();
    throw;
  }
  CleanUpPass();
}

// The handler of the template scanner that compiles: literal RTF and copied groups become text
// records, table rows their marks, header tables are captured, and every tag is compiled where it
// stands. The scanner and the component share the cursor, so every record takes its position.
class TZoRTF::TemplateCompiler final {
 public:
  explicit TemplateCompiler(TZoRTF& report) : r_(report) {}

  void Text(int32_t) { r_.CmPutText(); }
  void Group(int32_t) { r_.CmPutGroup(); }
  void TableStart(int32_t) {
    r_.CmPutTableStart();
    r_.FInTable = true;
  }
  void TableEnd(int32_t) {
    r_.CmPutTableEnd();
    r_.FInTable = false;
    r_.FRow = TZoRow{};
  }
  void RowStart(int32_t at) { r_.NoteRowStart(at); }
  bool RowTaken() { return std::exchange(r_.FRowTaken, false); }
  bool HeaderTable(rtf::HeaderTable table) { return r_.CaptureHeaderTable(table); }
  void Boundary(int32_t at) {
    r_.FLastBoundaryPnt = at;
    r_.NoteCellEnd(at);
  }
  void Tag(int32_t open, const String& body) { r_.CompilePiece(open, body); }
  void AbandonedTag(int32_t open, Char quote) {
    r_.CompilePiece(open, String());
    if (quote != 0) r_.NoteUnclosedQuote(quote);
  }
  void End() { r_.CompilePiece(-1, String()); }

 private:
  TZoRTF& r_;
};

void TZoRTF::BeginCompile() {
  CreateTableLists();
  LoadTemplate();
  CmCreate();
  CmWriteStart();
  FUnicodeSkip.Reset();
  FRow = TZoRow{};
  FCellCount = 0;
  FBlockCells.clear();
  FRowTaken = false;
}

// Scans the template once, turning literal RTF into text runs and every tag into its records.
void TZoRTF::CompileTemplate() {
  TemplateCompiler compiler(*this);
  TemplateScanner<TemplateCompiler> scanner(Cursor(), FUnicodeSkip,
                                            TemplateScanOptions{FOptions.Contains(zoProcessFormFields)}, compiler);
  scanner.Run();
}

// Every tag is noted with its place, for the messages of failures and for checks.
void TZoRTF::CompilePiece(int32_t open, const String& piece) {
  TZoPassContext& ctx = FPass.ctx;
  FKwdPnt = open;
  ctx.piece = piece;
  const bool isTag = FKwdPnt >= 0;
  if (isTag) FTagSpans.push_back(TZoTagSpan{FKwdPnt, -1, kTagNotClassified, String()});
  // What a failing tag is undone to when a check goes on after it.
  TZoStreamMark undo = StreamMark();
  const int32_t tagEnd = Fpnt;
  const uint16_t depth = Scans() ? Scans()->ScLevel() : 0;
  ctx.kind = 0;
  try {
    ExtractTagText(ctx.piece, ctx.tagText, ctx.codes);
    if (isTag) FTagSpans.back().text = ctx.tagText;
    ctx.format = TZoFieldFormat{};
    ctx.kind = ClassifyTag(ctx.tagText, ctx.format);
    if (isTag) FTagSpans.back().kind = ctx.kind;
    CompileTagInRow(undo);
  } catch (const Exception& e) {
    FPass.ctx.takesRows = false;
    if (!FCheck || !isTag) throw;
    // The records the tag wrote are dropped: a failed check is never replayed, and the tags
    // after this one must find the stream as it was before it.
    TruncateStream(undo);
    FRowTaken = false;
    Fpnt = tagEnd;
    RecoverFromFailedTag(FTagSpans.back(), e.Message(), ctx.kind, depth);
  }
  if (isTag) FTagSpans.back().end = Fpnt;
}

void TZoRTF::EndCompile() {
  FPass.EndCompile();
  FInTable = false;
  CreateTempOutput();
  UseTempOutput();
  Fpnt = 0;
  CmRewind();
}

// Each record kind is described above the code that replays it: its payload, then what replaying
// it does. The operand records are replayed in commands/data_tags.cpp, the block records in
// commands/scan_commands.cpp and commands/if_commands.cpp, the expression records in
// commands/expression_tags.cpp and expr/evaluator.cpp.
void TZoRTF::ReplayCommands() {
  const int64_t limit = FLimits.MaxReplayedRecords;
  int64_t replayed = 0;
  do {
    CmReadHeader();
    // Counted as each record is read, so that blocks repeating inside one another stop even
    // when they write nothing.
    if (++replayed > limit) RaiseLimit(u"Replay of " + IntToStr(replayed) + u" records", limit, u"MaxReplayedRecords");
    switch (FCm.lastId) {
      // Record -5 text: no payload
      // Copies the template bytes from the previous record's pnt up to this record's pnt.
      case rkText:
      // Record -10 group: no payload
      // Copies the template bytes of a group the scanner passed over whole, as a text run does.
      case rkGroup:
        CmReadTrailer();
        WriteBytes(FPFile, FCm.lastPnt - 1, Fpnt - FCm.lastPnt);
        break;
      // Record -6 table-start: no payload
      // Notes that the output is inside a table row.
      case rkTableStart:
        CmReadTrailer();
        FInTable = true;
        break;
      // Record -7 table-end: no payload
      // Notes that the table row has ended.
      case rkTableEnd:
        CmReadTrailer();
        FInTable = false;
        break;
      case rkVariable: FPass.ReplayVariableTag(); break;
      case rkNumberLiteral:
      case rkStringLiteral:
      case rkBooleanLiteral:
      case rkDateLiteral: FPass.ReplayLiteralTag(); break;
      case rkDotField:
      case rkColonField: FPass.ReplayFieldTag(); break;
      case rkExprHead: FPass.ReplayExpressionTag(); break;
      case rkScan:
      case rkWhileScan: FPass.ReplayScanStart(); break;
      case rkScanEntry: FPass.ReplayScanEntry(); break;
      case rkNextRecord: FPass.ReplayNextRecord(); break;
      case rkScanFooter:
      case rkEndScan: FPass.ReplayScanEnd(); break;
      case rkBlockOpen: FPass.ReplayBlockOpen(); break;
      case rkBlockEnd: FPass.ReplayBlockEnd(); break;
      // Record -16 rtf: text
      // Writes the text, RTF that a tag left behind.
      case rkRtf: {
        String rtf;
        CmGetRtf(rtf);
        WriteText(rtf);
        break;
      }
      // Records -17 font-table, -18 color-table, -19 style-sheet, -20 info, -25 list-table,
      // -26 list-override-table: no payload
      // Marks the output's position, where the final copy inserts the rebuilt table.
      case rkFontTable:
      case rkColorTable:
      case rkStyleSheet:
      case rkInfo:
      case rkListTable:
      case rkListOverrideTable:
        CmReadTrailer();
        MarkOutTab(FCm.lastId);
        break;
      // Record -9999 start: no payload
      // Passed over: its pnt is where the first text run starts.
      // Record -10000 end: no payload
      // Passed over, and ends the replay.
      // A kind nobody replays is passed over too.
      default: CmReader().PassOver(); break;
    }
  } while (FCm.lastId != rkEnd);
}

void TZoRTF::FinalCopy() {
  MarkOutTab(0);
  OpenOutput();
  FTmpStream->SetPosition(0);
  for (const auto& t : FOutTab) {
    if (t.n2 - t.n1 > 0) FOutf->CopyFrom(*FTmpStream, t.n2 - t.n1);
    switch (t.id) {
      case rkFontTable: WriteFontTable(); break;
      case rkColorTable: WriteColorTable(); break;
      case rkStyleSheet: WriteStyleSheet(); break;
      default: break;
    }
    WriteListTables(t.id);
  }
  // A full disk shows here, as the run's failure, not later when the file is closed.
  FOutf->Flush();
  CommitOutput();
}

void TZoRTF::CleanUpPass() {
  FTagSpans.clear();
  FDocColorTable.clear();
  FDocColorCount = 0;
  FPass.End();
  FreeTempOutput();
  CloseOutput();
  CmFree();
  if (!FTmLoaded) ReleaseTemplateBytes();
  FreeTableLists();
  FOutTab.clear();
  FInTable = false;
  FExecute = false;
}

}  // namespace zortf

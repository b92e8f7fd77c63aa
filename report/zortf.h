// TZoRTF: the report component an application uses. It fills an RTF template with values from
// datasets, variables and expressions and writes the document to a file or a stream.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "commands/block_stack.h"
#include "commands/pass.h"
#include "expr/expression_machine.h"
#include "platform/dataset.h"
#include "platform/picture.h"
#include "report/base_rtf_report.h"
#include "report/error_place.h"
#include "rtfout/document_writer.h"

namespace zortf {


using TDataSetArray = std::vector<TDataSet*>;

class TZoRTF : public TZoBaseRTFReport {
 public:
  TZoRTF();
  ~TZoRTF() override;

  // Published properties.
  const TZoOnImageFormat& OnImageFormat() const { return FOnImageFormat; }
  void SetOnImageFormat(TZoOnImageFormat e) { FOnImageFormat = std::move(e); }
  const TZoOnScanBefore& OnScanBefore() const { return FOnScanBefore; }
  void SetOnScanBefore(TZoOnScanBefore e) { FOnScanBefore = std::move(e); }
  const TZoOnScanRecord& OnScanRecord() const { return FOnScanRecord; }
  void SetOnScanRecord(TZoOnScanRecord e) { FOnScanRecord = std::move(e); }
  const TZoOnScanEof& OnScanEof() const { return FOnScanEof; }
  void SetOnScanEof(TZoOnScanEof e) { FOnScanEof = std::move(e); }
  bool DisableControls() const { return FDisableControls; }
  void SetDisableControls(bool value);
  // The limits of a run (core/limits.h): going beyond one raises ELimitExceeded naming it.
  int64_t MaxTemplateSize() const { return FLimits.MaxTemplateSize; }
  void SetMaxTemplateSize(int64_t value) { FLimits.MaxTemplateSize = value; }
  int64_t MaxBlockDepth() const { return FLimits.MaxBlockDepth; }
  void SetMaxBlockDepth(int64_t value) { FLimits.MaxBlockDepth = value; }
  int64_t MaxCallDepth() const { return FLimits.MaxCallDepth; }
  void SetMaxCallDepth(int64_t value) { FLimits.MaxCallDepth = value; }
  int64_t MaxWhileScanRepetitions() const { return FLimits.MaxWhileScanRepetitions; }
  void SetMaxWhileScanRepetitions(int64_t value) { FLimits.MaxWhileScanRepetitions = value; }
  // A picture beyond these is refused like a damaged one (EInvalidGraphic); at most the platform's
  // own ceilings, which a larger value leaves in force.
  int64_t MaxPictureSide() const { return FLimits.MaxPictureSide; }
  void SetMaxPictureSide(int64_t value) { FLimits.MaxPictureSide = value; }
  int64_t MaxPicturePixels() const { return FLimits.MaxPicturePixels; }
  void SetMaxPicturePixels(int64_t value) { FLimits.MaxPicturePixels = value; }
  int64_t MaxFragmentSize() const { return FLimits.MaxFragmentSize; }
  void SetMaxFragmentSize(int64_t value) { FLimits.MaxFragmentSize = value; }
  int64_t MaxStrWidth() const { return FLimits.MaxStrWidth; }
  void SetMaxStrWidth(int64_t value) { FLimits.MaxStrWidth = value; }
  int64_t MaxOutputSize() const { return FLimits.MaxOutputSize; }
  void SetMaxOutputSize(int64_t value) { FLimits.MaxOutputSize = value; }
  int64_t MaxReplayedRecords() const { return FLimits.MaxReplayedRecords; }
  void SetMaxReplayedRecords(int64_t value) { FLimits.MaxReplayedRecords = value; }
  // The folder that picture files named in a template must lie in, after ".." and symbolic links
  // are resolved; a picture file outside it is written as one that cannot be loaded. Empty (the
  // default): any file.
  const String& PictureDir() const { return FPictureDir; }
  void SetPictureDir(const String& value) { FPictureDir = value; }
  // The picture files the last run loaded, by the names the template or the data gave them; for
  // a caller that must not overwrite what a report reads.
  const std::set<String>& PictureFilesRead() const { return FWriter.PictureFilesRead(); }
  // The picture files the last run could not load, each with the reason; the document shows
  // "#Can't load file NAME" in their places and the run succeeds, so a caller for whom a missing
  // picture is a failure looks here.
  const std::map<String, String>& PictureFilesNotLoaded() const { return FWriter.PictureFilesNotLoaded(); }

  // The RTF layer's own format settings, from which STR and VAL take their decimal separator.
  TFormatSettings& RtfFormatSettings() { return FmtSett; }

  // What the expression machine asks of the component (expr/expression_host.h).
  const TDataSetArray& DataSets() const override { return FPass.DataSets(); }
  // The index of the dataset a template names by alias, or -1 (remembered for the run), and the
  // same asked afresh.
  int DataSetIndex(const String& alias) override { return FPass.DataSetIndexes().IndexOf(alias); }
  int LookupDataSetIndex(const String& alias) { return FPass.DataSetIndexes().Lookup(alias); }
  int32_t ClassifyArgument(String& text, TZoFieldFormat& fmt) override { return ClassifyTag(text, fmt); }
  Char ValueDecimalSeparator() const override { return FmtSett.DecimalSeparator; }
  bool AccumulatorsRestart() const override { return FPass.AccumulatorsRestart(); }

  // The outcome of the last run.
  bool ExecuteSuccessful() const { return FExecuteSuccessful; }
  const String& LastErrMsg() const { return FLastErrMsg; }
  // Where the last run failed: the tag, and the record of the innermost scan when the failure came
  // while replaying. `known` is false after a success and for failures that are no tag's.
  const TZoErrorPlace& LastErrorPlace() const { return FLastErrorPlace; }

  // Checks the template against the datasets without writing a document (report/template_check.cpp).
  // Every tag is compiled; a tag that fails is reported and then taken as plain text, and the
  // blocks are mended so that one mistake does not make the tags after it fail. Field references
  // to a dataset that has fields are checked against them. When nothing failed and every dataset
  // has fields (a dataset without any stands for one not given), the template is also run, its
  // document counted against MaxOutputSize and not kept, and its first failure reported. Every tag
  // and every mistake is returned, in template order; the engine's messages are unchanged, with
  // hints beside them. The outcome properties (ExecuteSuccessful, LastErrMsg) are not the check's:
  // its result is what it returns.
  TZoCheckResult CheckTemplate(const TDataSetArray& DataSets);
  // The last condition result, and the blocks of the run in progress (none between runs).
  bool ManageResult() const { return FPass.ManageResult(); }
  TZoScans* Scans() const { return FPass.Scans(); }

  // Runs the report to OutFile.
  virtual void Execute(const TDataSetArray& DataSets);
  // Runs the report to OutFile, then opens it with the desktop's application for its type.
  virtual void ExecuteOpen(const TDataSetArray& DataSets, int ShowCmd);
  // Runs the report into Stream, which is written from position 0 and left at position 0.
  virtual void ExecuteStream(const TDataSetArray& DataSets, TStream& Stream);


 protected:
  void DefinePublished(TFiler& filer) override;
  // The document pass: compile the template, replay it, copy the result to the output.
  virtual void ProcessTemplate();

  // The pass of a run: its state and the compile and replay handlers (commands/pass.h).
  TZoPass& Pass() { return FPass; }

  // The writer of the values.
  TZoDocumentWriter& Writer() { return FWriter; }

  // The phases of the document pass.
  void CompileTemplate();
  // The handler of the template scanner that compiles what it finds (report/document_pass.cpp).
  class TemplateCompiler;
  // Compiles one piece: the body of the tag that opens at `open`, or -1 and the empty text at the
  // template's end; an abandoned tag is compiled with the empty body.
  void CompilePiece(int32_t open, const String& piece);
  // Closes the command stream, checks that no block is left open, and rewinds for the replay.
  void EndCompile();
  void ReplayCommands();
  // Copies the temporary output into the final output with the rebuilt header tables.
  void FinalCopy();
  // Frees the per-run objects and the temporary file; runs after every pass, failed or not.
  void CleanUpPass();

  void RunReport(const TDataSetArray& DataSets);
  // The first steps of a run, which CleanUpPass undoes: the run is marked as executing, the
  // datasets registered by upper-cased name and position, the block stack and IIF numbers new.
  void BeginRun(const TDataSetArray& DataSets);
  // The first steps of the pass: the run's table lists, the template loaded (from the file unless
  // a buffer was handed in), the command stream begun, the \uc state reset.
  void BeginCompile();
  // The places of failures and the mending of a check (report/template_check.cpp).
  enum class TZoPassPhase { Preparing, Compiling, Ending, Replaying, Copying };
  struct TZoTagSpan {
    int32_t start;  // the opening delimiter's template position
    int32_t end;    // the template position after the tag and what it took with it; -1 while compiling it
    int32_t kind;
    String text;
  };
  // The tag whose records carry template position `pnt`, or none.
  const TZoTagSpan* SpanAt(int32_t pnt) const;
  TZoErrorPlace PlaceOf(const TZoTagSpan& span) const;
  // The template's bytes as loaded for the pass.
  std::string_view TemplateText() const;
  // Sets FLastErrorPlace for a failure in `phase`; never fails itself.
  void NoteFailurePlace(TZoPassPhase phase) noexcept;
  // Checking: records a tag's failure, takes the tag as plain text and mends the blocks.
  void RecoverFromFailedTag(const TZoTagSpan& span, const String& message, int32_t kind, uint16_t depth);
  // In a check, the tag just abandoned because its quote mark `quote` is never closed.
  void NoteUnclosedQuote(Char quote);
  // Block commands and table rows (report/table_rows.cpp). The stream as it was at a point, to go
  // back to.
  struct TZoStreamMark {
    int32_t size = 0;
    int32_t lastId = 0;
    int32_t pos = 0;
  };
  TZoStreamMark StreamMark() const;
  void TruncateStream(const TZoStreamMark& mark);
  // The row being compiled: its \trowd, the stream before the row's records, and the block
  // commands at its start whose records stand in front of the row.
  struct TZoRowCommand {
    int32_t start, end;  // the tag's opening delimiter and the position behind it
    String codes;
  };
  struct TZoRow {
    int32_t start = -1;
    TZoStreamMark mark;
    size_t tags = 0;  // tags compiled before the row, and before those of `front` as well
    std::vector<TZoRowCommand> front;
  };
  void NoteRowStart(int32_t at);
  void NoteCellEnd(int32_t at);
  // Compiles the tag in hand; a block command at the start of a row's first cell or at the end of
  // its last cell takes whole rows, and one in a cell must close in that cell. `undo` is where a
  // failing tag's records are dropped back to.
  void CompileTagInRow(TZoStreamMark& undo);
  // Checking, after the last tag: reports every block still open and closes it, then the field
  // references that name no field and the texts that call no function; stops the run when there
  // is a mistake, or a dataset without fields to run against.
  void EndCheckedCompile();
  // Checking: the tags compiled so far, with their places, into the check's result.
  void CollectCheckedTags();
  void CloseInnermostBlock();
  void SaveControlStatus(const TDataSetArray& DataSets);
  void RestoreControlStatus(const TDataSetArray& DataSets);

  TZoOnScanBefore FOnScanBefore;
  TZoOnScanRecord FOnScanRecord;
  TZoOnScanEof FOnScanEof;
  TZoOnImageFormat FOnImageFormat;
  bool FDisableControls = true;
  String FPictureDir;
  TZoControlStatus FControlStatus;
  bool FExecuteSuccessful = false;
  String FLastErrMsg = u"No errors.";
  TZoErrorPlace FLastErrorPlace;
  // The tags of the pass in template order.
  std::vector<TZoTagSpan> FTagSpans;
  TZoRow FRow;
  // The \cell words compiled so far: the number of the cell in hand.
  int32_t FCellCount = 0;
  // Where each block opened, by block number: a cell's number, or -1 between table rows.
  std::vector<int32_t> FBlockCells;
  // A block command took the rest of the row with it: the scanner's row has ended.
  bool FRowTaken = false;
  // Set while CheckTemplate runs: where the mistakes go.
  TZoCheckResult* FCheck = nullptr;
  TFormatSettings FmtSett;
  // Over the component's channel, which outlives it.
  TZoExpressionMachine FMachine{*this, FChannel};
  // Writes the values, reading the settings above where they are kept.
  TZoDocumentWriter FWriter{*this,
                            *FReportVariable,
                            *FCmStream,
                            {FOptions, TZoBaseReport::FmtSett, FDecimalRSeparator, FDecimalRTerminator,
                             FUnicodeByDefault, FMultiScript, FLimits, FPictureDir, FInFile, FOnImageFormat, FColorTable, FInTable},
                            {FOutf, FRTFFont, FRTFColor, FRTFStyle, FRTFLists}};
  // The run: its state and its handlers, over the objects above.
  TZoPass FPass{TZoPassBindings{*this,
                                *FReportVariable,
                                FChannel,
                                FMachine,
                                FWriter,
                                {FPFile, Flent, Fpnt, FUnicodeSkip, FLastBoundaryPnt, FKwdPnt},
                                FOptions,
                                FLimits,
                                {FOnScanBefore, FOnScanRecord, FOnScanEof},
                                this}};

 private:
  template <class Run>
  void RunGuarded(const TDataSetArray& DataSets, Run&& run);
};

// The text of a failing result of the desktop's open action.
String ShellResultText(uintptr_t result);

}  // namespace zortf

// TZoRTF: the report component an application uses. It fills an RTF template with values from
// datasets, variables and expressions and writes the document to a file or a stream.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "commands/block_stack.h"
#include "expr/expression_machine.h"
#include "platform/dataset.h"
#include "platform/picture.h"
#include "report/base_rtf_report.h"
#include "report/error_place.h"
#include "report/pass_context.h"

namespace zortf {

class TZoImageFormat;

using TZoOnScanBefore = std::function<void(TZoScanInfo& ScanInfo)>;
using TZoOnScanRecord = std::function<void(TZoScanInfo& ScanInfo)>;
using TZoOnScanEof = std::function<void(TZoScanInfo& ScanInfo)>;
// The handler may change the picture format or put another object in its place.
using TZoOnImageFormat = std::function<void(int FormatIndex, std::unique_ptr<TZoImageFormat>& ImageFormat)>;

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
  // The folder that picture files named in a template must lie in, after ".." and symbolic links
  // are resolved; a picture file outside it is written as one that cannot be loaded. Empty (the
  // default): any file.
  const String& PictureDir() const { return FPictureDir; }
  void SetPictureDir(const String& value) { FPictureDir = value; }
  // The picture files the last run loaded, by the names the template or the data gave them; for
  // a caller that must not overwrite what a report reads.
  const std::set<String>& PictureFilesRead() const { return FPictureFilesRead; }

  // The RTF layer's own format settings, from which STR and VAL take their decimal separator.
  TFormatSettings& RtfFormatSettings() { return FmtSett; }

  // What the expression machine asks of the component (expr/expression_host.h).
  const TDataSetArray& DataSets() const override { return FDFiles; }
  int32_t ClassifyArgument(String& text, TZoFieldFormat& fmt) override { return ClassifyTag(text, fmt); }
  Char ValueDecimalSeparator() const override { return FmtSett.DecimalSeparator; }
  bool AccumulatorsRestart() const override;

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
  // has fields (a dataset without any stands for one not given), the template is also run, into
  // memory, and its first failure reported. Every tag and every mistake is returned, in template
  // order; the engine's messages are unchanged, with hints beside them. The outcome properties
  // (ExecuteSuccessful, LastErrMsg) are not the check's: its result is what it returns.
  TZoCheckResult CheckTemplate(const TDataSetArray& DataSets);
  // The last condition result, and the blocks of the run in progress (none between runs).
  bool ManageResult() const { return FManageResult; }
  TZoScans* Scans() const { return FScs.get(); }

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

  // Data tags of a single operand: compiled into one operand record, replayed into the value.
  void CompileTag(TZoPassContext& ctx);
  void CompileVariableTag(TZoPassContext& ctx);
  void CompileLiteralTag(TZoPassContext& ctx);
  void CompileFieldTag(TZoPassContext& ctx);
  void ReplayVariableTag(TZoPassContext& ctx);
  void ReplayLiteralTag(TZoPassContext& ctx);
  void ReplayFieldTag(TZoPassContext& ctx);

  // Function and expression tags (commands/expression_tags.cpp): an expression head, the records of
  // the call, an expression end; replayed into the value of the outermost call.
  void CompileFunctionTag(TZoPassContext& ctx, const String& functionText);
  // Writes the records of one expression: the head (its text, the call `id`, the format, the
  // residual RTF, whether its value is written and whether its truth is the condition result),
  // the records of the call, the expression end. Function tags, conditions and the expressions of
  // scan commands all compile through it.
  void CompileExpression(const String& text, int32_t id, const TStringList& args, const TZoFieldFormat& fmt,
                         const String& sout, bool output, bool manage);
  void CompileExpressionTag(TZoPassContext& ctx);
  void ReplayExpressionTag(TZoPassContext& ctx);

  // Scan blocks (commands/scan_commands.cpp). CompileScanCommand compiles SCAN, SCANENTRY,
  // SCANFOOTER and ENDSCAN by ctx.kind; the replay handlers run right after the record header was
  // read. SkipScan passes over a whole scan block whose start record has just been read, preparing
  // its expressions (PrepareExpression) without evaluating them.
  void CompileScanCommand(TZoPassContext& ctx);
  void CompileScan(TZoPassContext& ctx);
  void CompileScanExpressions(const TStringList& items, int32_t from, const String& tagText);
  void CompileRepetitionEnd();
  void ReplayScanStart(TZoPassContext& ctx);
  void ReplayScanEntry(TZoPassContext& ctx);
  void ReplayNextRecord();
  void ReplayScanEnd(TZoPassContext& ctx);
  void SkipScan(TZoPassContext& ctx, TZoScanInfo& block);
  void PrepareExpression(TZoPassContext& ctx);

  // Conditional blocks (commands/if_commands.cpp): IF, ELSIF, ELSE and ENDIF, the branch-open and
  // branch-end records, and SkipBlock, which passes over a branch whose open record has just been
  // read. CompileCondition writes a condition: an expression head with the manage flag, the
  // records of the call `id`, an expression end.
  void CompileIf(TZoPassContext& ctx);
  void CompileElsIf(TZoPassContext& ctx);
  void CompileElse(TZoPassContext& ctx);
  void CompileEndIf(TZoPassContext& ctx);
  void ReplayBlockOpen(TZoPassContext& ctx);
  void ReplayBlockEnd(TZoPassContext& ctx);
  void SkipBlock(TZoPassContext& ctx, TZoScanInfo& block);
  void CompileCondition(const String& text, int32_t id, const TStringList& args);
  // Reads records up to the end record of the block whose opening record has just been read,
  // executing none (commands/block_skip.cpp). A scan's expressions are prepared, a branch's passed
  // over. Every command record met makes its block current, the one it leaves in its first pass.
  // Then writes the block's empty balance and both texts of its end record.
  void SkipBlockRecords(TZoPassContext& ctx, TZoScanInfo& block);

  // The expression machine (expr/expression_machine.h), whose members these forward to.
  void CompileFunctionUse(int32_t id, const TStringList& args, int32_t iifNumber, int32_t argPos,
                          int32_t enclosingId) {
    FMachine.CompileFunctionUse(id, args, iifNumber, argPos, enclosingId);
  }
  void EvaluateExpression(TZoEvaluation& ev, const String& expr) { FMachine.EvaluateExpression(ev, expr); }
  void SkipToMarker(TZoEvaluation& ev, int32_t marker, int32_t iifNumber, const String& expr) {
    FMachine.SkipToMarker(ev, marker, iifNumber, expr);
  }
  void ApplyBuiltin(TZoEvaluation& ev, int32_t id, const TZoUDFArgs& args, TObject* result, const String& expr) {
    FMachine.ApplyBuiltin(ev, id, args, result, expr);
  }
  // A block's empty balance, and a scan's full balance, computed when its opening record has just
  // been read; the replay then goes on after that record (commands/block_stack.cpp).
  void ComputeBlockBalance(TZoScanInfo& info);

  // Writing values under a format record.
  void WriteTextValue(const TZoPassContext& ctx, const String& value, const TZoFieldFormat& fmt, const String& sout);
  void WriteFieldValue(const TZoPassContext& ctx, const TField& field, TZoFieldFormat fmt, const String& sout);
  String FieldValueText(const TField& field, const TZoFieldFormat& fmt);
  void FormatNumberText(String& t, const TZoFieldFormat& fmt);
  void WriteHyperlink(const TZoPassContext& ctx, const String& v, const String& sout);
  // The FDTM pattern of a format record: a quoted literal's inside, or the named variable's text.
  String DatePattern(const TZoFieldFormat& fmt);
  bool IsTrueText(const String& value) const;
  void WritePictureFromFile(const TZoPassContext& ctx, const String& fileName, const TZoFieldFormat& fmt,
                            const String& sout);
  void WritePictureFromBlob(const TZoPassContext& ctx, const TField& field, const TZoFieldFormat& fmt,
                            const String& sout);
  // A picture an application's function returned, written for the tag's format.
  void WritePictureObject(const TZoPassContext& ctx, TPicture& picture, const TZoFieldFormat& fmt, const String& sout);
  // The {\pict group of a picture: a Windows metafile, or an enhanced one (rtfout/picture_output.cpp).
  void WriteWmfPicture(const TPicture& picture, const TZoFieldFormat& fmt);
  void WriteEmfPicture(const TPicture& picture, const TZoFieldFormat& fmt);
  // An RTF fragment (bytes) merged into the document with its tables, then the residual RTF.
  void WriteRtfFragment(const TZoPassContext& ctx, const std::string& rtf, const String& sout);
  // A function's RTF result: the stream's bytes from its start, unchanged, then the residual RTF.
  void WriteRtfStream(TStream& rtf, const String& sout);

  // The phases of the document pass.
  void CompileTemplate(TZoPassContext& ctx);
  // The handler of the template scanner that compiles what it finds (report/document_pass.cpp).
  class TemplateCompiler;
  // Compiles one piece: the body of the tag that opens at `open`, or -1 and the empty text at the
  // template's end; an abandoned tag is compiled with the empty body.
  void CompilePiece(TZoPassContext& ctx, int32_t open, const String& piece);
  // Closes the command stream, checks that no block is left open, and rewinds for the replay.
  void EndCompile();
  void ReplayCommands(TZoPassContext& ctx);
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
  std::unique_ptr<TZoScans> FScs;
  bool FManageResult = false;
  bool FDisableControls = true;
  String FPictureDir;
  std::set<String> FPictureFilesRead;
  TZoControlStatus FControlStatus;
  bool FExecuteSuccessful = false;
  String FLastErrMsg = u"No errors.";
  TZoErrorPlace FLastErrorPlace;
  // The tags of the pass in template order.
  std::vector<TZoTagSpan> FTagSpans;
  // Set while CheckTemplate runs: where the mistakes go.
  TZoCheckResult* FCheck = nullptr;
  TDataSetArray FDFiles;
  TFormatSettings FmtSett;
  // Over the component's command stream, cursor and template position, which outlive it.
  TZoExpressionMachine FMachine{*this, *FCmStream, FCm, Fpnt};
  // The decimal separator of the thread's locale, taken at its first use in a run (0: not yet).
  Char FThreadDecimalSeparator = 0;

 private:
  template <class Run>
  void RunGuarded(const TDataSetArray& DataSets, Run&& run);
};

// The text of a failing result of the desktop's open action.
String ShellResultText(uintptr_t result);

}  // namespace zortf

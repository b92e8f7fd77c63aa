// TZoPass: one document pass, compile and replay, and everything that lives for one run: the
// block stack, the datasets and their index by alias, the last condition result and the working
// values of the tag or record in hand. The compile and replay handlers of every kind of tag are
// its members (commands/*.cpp); the report component owns one pass, begins it for each run and
// drives its phases.
//
// What the pass does not own it is given at construction: the report's answers to the expression
// machine (variables, user functions, classification, quote marks), the command channel, the
// expression machine, the document writer, the template and the report's settings. It reads the
// settings where the report keeps them, so a change between runs is seen by the next run.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "commands/block_stack.h"
#include "commands/dataset_index.h"
#include "commands/pass_context.h"
#include "core/limits.h"
#include "core/zo_types.h"
#include "expr/expression_host.h"
#include "expr/expression_machine.h"
#include "platform/byte_array.h"
#include "platform/string_list.h"
#include "program/command_channel.h"
#include "rtf/template_cursor.h"
#include "rtf/unicode_skip.h"
#include "rtfout/document_writer.h"

namespace zortf {

class TZoReportVariable;

// The template as the pass reads it: the bytes and their length, the cursor's position, the \uc
// state, the last paragraph boundary and the opening delimiter of the tag being compiled.
struct TZoPassTemplate {
  const ByteArray& bytes;
  const int32_t& length;
  int32_t& pnt;
  rtf::UnicodeSkip& unicodeSkip;
  int32_t& lastBoundaryPnt;
  int32_t& kwdPnt;
};

// The application's scan events, as the report publishes them.
struct TZoScanEvents {
  const TZoOnScanBefore& before;
  const TZoOnScanRecord& record;
  const TZoOnScanEof& eof;
};

struct TZoPassBindings {
  TZoExpressionHost& host;
  // The report's variable accessor, which a variable tag re-targets to read the variable.
  TZoReportVariable& variable;
  TZoCommandChannel& channel;
  TZoExpressionMachine& machine;
  TZoDocumentWriter& writer;
  TZoPassTemplate tmpl;
  const TZoRTFOptions& options;
  const TZoLimits& limits;
  TZoScanEvents events;
  // The report the blocks name as their owner.
  TZoRTF* owner;
};

class TZoPass {
 public:
  explicit TZoPass(const TZoPassBindings& b);
  TZoPass(const TZoPass&) = delete;
  TZoPass& operator=(const TZoPass&) = delete;
  ~TZoPass();

  // A run begins: the datasets registered by upper-cased name and position, the block stack new.
  void Begin(const std::vector<TDataSet*>& DataSets);
  // A run ends, failed or not: the block stack and the datasets go.
  void End();

  // The blocks of the run in progress (none between runs), and the last condition result.
  TZoScans* Scans() const { return FScs.get(); }
  bool ManageResult() const { return FManageResult; }
  const std::vector<TDataSet*>& DataSets() const { return FDataSets.DataSets(); }
  TZoDataSetIndex& DataSetIndexes() { return FDataSets; }
  // Whether an accumulator that may restart does so now: outside any block, or in the first
  // repetition of the block being replayed.
  bool AccumulatorsRestart() const;

  // The working values of the tag being compiled or the record being replayed.
  TZoPassContext ctx;

  // ---- Compiling: one handler per kind of tag, with ctx holding the tag. ----
  // Compiles the tag in ctx by its kind; text that is no tag becomes a text run.
  void CompileTag();
  // Data tags of a single operand (commands/data_tags.cpp): one operand record each.
  void CompileVariableTag();
  void CompileLiteralTag();
  void CompileFieldTag();
  // Function and expression tags (commands/expression_tags.cpp): an expression head, the records
  // of the call, an expression end.
  void CompileFunctionTag(const String& functionText);
  void CompileExpressionTag();
  // Writes the records of one expression: the head (its text, the call `id`, the format, the
  // residual RTF, whether its value is written and whether its truth is the condition result),
  // the records of the call, the expression end. Function tags, conditions and the expressions of
  // scan commands all compile through it.
  void CompileExpression(const String& text, int32_t id, const TStringList& args, const TZoFieldFormat& fmt,
                         const String& sout, bool output, bool manage);
  // A condition: an expression head with the manage flag, the records of the call `id`, an end.
  void CompileCondition(const String& text, int32_t id, const TStringList& args);
  // Scan blocks (commands/scan_commands.cpp): SCAN, SCANENTRY, SCANFOOTER and ENDSCAN by ctx.kind.
  void CompileScanCommand();
  void CompileScan();
  void CompileScanExpressions(const TStringList& items, int32_t from, const String& tagText);
  void CompileRepetitionEnd();
  // Conditional blocks (commands/if_commands.cpp).
  void CompileIf();
  void CompileElsIf();
  void CompileElse();
  void CompileEndIf();
  // Closes the command stream and checks that no block is left open.
  void EndCompile();

  // ---- Replaying: each handler runs right after its record's header was read. ----
  void ReplayVariableTag();
  void ReplayLiteralTag();
  void ReplayFieldTag();
  void ReplayExpressionTag();
  void ReplayScanStart();
  void ReplayScanEntry();
  void ReplayNextRecord();
  void ReplayScanEnd();
  void ReplayBlockOpen();
  void ReplayBlockEnd();
  // Passes over a whole scan block, or a branch, whose opening record has just been read: the
  // records up to its end record are read and none executed (commands/block_skip.cpp). A scan's
  // expressions are prepared, a branch's passed over. Every command record met makes its block
  // current, the one it leaves in its first pass. Then writes the block's empty balance and both
  // texts of its end record.
  void SkipBlockRecords(TZoScanInfo& block);
  void SkipScan(TZoScanInfo& block) { SkipBlockRecords(block); }
  void SkipBlock(TZoScanInfo& block) { SkipBlockRecords(block); }
  // An expression head inside a skipped scan, its header just read: its aggregates prepared.
  void PrepareExpression();
  // A block's empty balance, and a scan's full balance, computed when its opening record has just
  // been read; the replay then goes on after that record (commands/block_stack.cpp).
  void ComputeBlockBalance(TZoScanInfo& info);

 private:
  // After a command tag alone in its paragraph: consumes the paragraph mark and returns the codes
  // between the tag and it; otherwise the empty text.
  String TakeCommandParagraph();
  // The opening delimiter of the first command of the paragraph becomes its boundary.
  void NoteCommandBoundary() {
    if (FTemplate.lastBoundaryPnt == -1) FTemplate.lastBoundaryPnt = FTemplate.kwdPnt;
  }
  int32_t Pnt() const { return FTemplate.pnt; }
  void WriteText(StringView s) { FWriter.WriteText(s); }

  TZoExpressionHost& FHost;
  TZoReportVariable& FVariable;
  TZoCommandChannel& FChannel;
  TZoExpressionMachine& FMachine;
  TZoDocumentWriter& FWriter;
  TZoPassTemplate FTemplate;
  const TZoRTFOptions& FOptions;
  const TZoLimits& FLimits;
  TZoScanEvents FEvents;
  TZoRTF* FOwner;

  std::unique_ptr<TZoScans> FScs;
  TZoDataSetIndex FDataSets;
  bool FManageResult = false;
};

}  // namespace zortf

// Conditional blocks: IF(c) ... ELSIF(c) ... ELSE ... ENDIF. Every branch is a block delimited by a
// branch-open and a branch-end record; an ELSIF is an ELSE level holding a new IF level, and the
// ENDIF of a chain closes the levels its ELSIFs added. During replay the open record compares the
// last condition result with its flag and writes or skips its branch.
#include "commands/command_items.h"
#include "report/zortf.h"

namespace zortf {

void TZoRTF::CompileCondition(const String& text, int32_t id, const TStringList& args) {
  CompileExpression(text, id, args, TZoFieldFormat{0, 0, 0}, String(), false, true);
}

namespace {

// The condition text of an IF or ELSIF item, parsed into its function and arguments.
struct ParsedCondition {
  String text;
  int32_t id = 0;
  TStringList args;

  ParsedCondition(TZoBaseReport& report, const String& item) : text(Trim(item)) {
    if (!ParseFunctionUse(report, text, args, id)) throw EIllegalFunctionUse(u"Function not found: " + text);
  }
};

}  // namespace

// if -> IF '(' condition ')'
void TZoRTF::CompileIf(TZoPassContext& ctx) {
  TStringList items;
  CommandItems(*this, ctx.tagText, items);
  if (items.Count() > 1) throw EIllegalIFUse(u"Illegal using of \"if\" command: " + ctx.tagText);
  const String item = CommandItem(items, ctx.tagText);
  if (!EndsWithBracket(item)) throw EIllegalIFUse(u"Illegal using of \"if\" keyword: " + item);
  const ParsedCondition c(*this, item);
  CompileCondition(c.text, c.id, c.args);
  const int32_t open = FCm.pos;
  const String paragraph = TakeCommandParagraph();
  CmPutBlockOpen(ctx.codes, paragraph, false, static_cast<uint16_t>(FScs->ScCount() + 1));
  FScs->EnterScan(open, Fpnt, nullptr, false, false, true, c.text, bkIf);
  FScs->BeginIfChain();
  if (FLastBoundaryPnt == -1) FLastBoundaryPnt = FKwdPnt;
}

// else -> ELSE
void TZoRTF::CompileElse(TZoPassContext& ctx) {
  TStringList items;
  CommandItems(*this, ctx.tagText, items);
  if (items.Count() > 1)
    throw EIllegalIFUse(u"Illegal using of \"Else\" command: " + ctx.tagText);
  CheckBlockCommandPlace(*FScs, TZoBlockCommand::Else, ctx.tagText);
  const String paragraph = TakeCommandParagraph();
  CmPutBlockEnd(ctx.codes, paragraph, FScs->CurrentScanNum());
  FScs->ExitScan();
  const int32_t open = FCm.pos;
  CmPutBlockOpen(String(), String(), true, static_cast<uint16_t>(FScs->ScCount() + 1));
  FScs->EnterScan(open, Fpnt, nullptr, false, false, true, String(), bkElse);
}

// elsif -> ELSIF '(' condition ')', compiled as ELSE, IF(condition)
void TZoRTF::CompileElsIf(TZoPassContext& ctx) {
  TStringList items;
  CommandItems(*this, ctx.tagText, items);
  if (items.Count() > 1) throw EIllegalIFUse(u"Illegal using of \"elsif\" command: " + ctx.tagText);
  const String item = CommandItem(items, ctx.tagText);
  if (!EndsWithBracket(item)) throw EIllegalIFUse(u"Illegal using of \"elsif\" keyword: " + item);
  CheckBlockCommandPlace(*FScs, TZoBlockCommand::ElsIf, ctx.tagText);
  CmPutBlockEnd(String(), String(), FScs->CurrentScanNum());
  FScs->ExitScan();

  // The else level carries the ELSIF's residual RTF: every replay that reaches the ELSIF writes it.
  int32_t open = FCm.pos;
  CmPutBlockOpen(ctx.codes, String(), true, static_cast<uint16_t>(FScs->ScCount() + 1));
  FScs->EnterScan(open, Fpnt, nullptr, false, false, true, String(), bkElse);

  const ParsedCondition c(*this, item);
  CompileCondition(c.text, c.id, c.args);
  open = FCm.pos;
  const String paragraph = TakeCommandParagraph();
  CmPutBlockOpen(String(), paragraph, false, static_cast<uint16_t>(FScs->ScCount() + 1));
  FScs->EnterScan(open, Fpnt, nullptr, false, false, true, c.text, bkElsIf);
  FScs->SetScElsIfCount(static_cast<uint16_t>(FScs->ScElsIfCount() + 1));
  if (FLastBoundaryPnt == -1) FLastBoundaryPnt = FKwdPnt;
}

// endif -> ENDIF, closing the IF level and the two levels of every ELSIF of the chain
void TZoRTF::CompileEndIf(TZoPassContext& ctx) {
  TStringList items;
  CommandItems(*this, ctx.tagText, items);
  if (items.Count() > 1)
    throw EIllegalIFUse(u"Illegal using of \"endif\" command: " + ctx.tagText);
  CheckBlockCommandPlace(*FScs, TZoBlockCommand::EndIf, ctx.tagText);
  for (; FScs->ScElsIfCount() > 0; FScs->SetScElsIfCount(static_cast<uint16_t>(FScs->ScElsIfCount() - 1))) {
    CmPutBlockEnd(String(), String(), FScs->CurrentScanNum());
    FScs->ExitScan();
  }
  const String paragraph = TakeCommandParagraph();
  CmPutBlockEnd(ctx.codes, paragraph, FScs->CurrentScanNum());
  FScs->ExitScan();
  FScs->EndIfChain();
}

// Record -23 block-open: text1 text2 block flag (0: the branch taken when the condition held; 1: when
//   it did not)
// Writes text1, then either writes text2 and goes on into the branch, or skips the branch.
void TZoRTF::ReplayBlockOpen(TZoPassContext& ctx) {
  bool flag = false;
  CmGetBlockOpen(ctx.text1, ctx.text2, flag, ctx.scanNumber);
  WriteText(ctx.text1);
  const TZoScanInfo* enclosing = FScs->ScLevel() > 0 ? FScs->CurrentScanInfo() : nullptr;
  const bool firstPass = enclosing ? enclosing->FirstPass() : true;
  FScs->SetCurrentScan(ctx.scanNumber);
  TZoScanInfo& block = *FScs->CurrentScanInfo();
  // Aggregates inside the branch restart with the repetitions of the enclosing scan.
  block.SetFirstPass(firstPass);
  if (!block.Balance()) ComputeBlockBalance(block);
  block.SetScanManageResult(FScs->LastManageResult());
  if (FScs->LastManageResult() == flag) {
    SkipBlock(ctx, block);
    block.SetIsCompleted(true);
  } else {
    WriteText(ctx.text2);
    block.SetIsCompleted(false);
  }
}

// Record -24 block-end: text1 text2 block
// Writes both texts and restores the condition result that held when the branch was entered, so the
// next level of the chain decides on the same condition whatever the branch evaluated.
void TZoRTF::ReplayBlockEnd(TZoPassContext& ctx) {
  CmGetBlockEnd(ctx.text1, ctx.text2, ctx.scanNumber);
  FScs->SetCurrentScan(ctx.scanNumber);
  TZoScanInfo& block = *FScs->CurrentScanInfo();
  block.SetFirstPass(false);
  WriteText(ctx.text1);
  WriteText(ctx.text2);
  block.SetIsCompleted(true);
  FManageResult = block.ScanManageResult();
}

void TZoRTF::SkipBlock(TZoPassContext& ctx, TZoScanInfo& block) { SkipBlockRecords(ctx, block); }

}  // namespace zortf

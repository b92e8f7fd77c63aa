// Conditional blocks: IF(c) ... ELSIF(c) ... ELSE ... ENDIF. Every branch is a block delimited by a
// branch-open and a branch-end record; an ELSIF is an ELSE level holding a new IF level, and the
// ENDIF of a chain closes the levels its ELSIFs added. During replay the open record compares the
// last condition result with its flag and writes or skips its branch.
#include "commands/command_items.h"
#include "commands/pass.h"

namespace zortf {

void TZoPass::CompileCondition(const String& text, int32_t id, const TStringList& args) {
  CompileExpression(text, id, args, TZoFieldFormat{0, 0, 0}, String(), false, true);
}

namespace {

// The condition text of an IF or ELSIF item, parsed into its function and arguments.
struct ParsedCondition {
  String text;
  int32_t id = 0;
  TStringList args;

  ParsedCondition(TZoExpressionHost& report, const String& item) : text(Trim(item)) {
    if (!ParseFunctionUse(report, text, args, id)) throw EIllegalFunctionUse(u"Function not found: " + text);
  }
};

}  // namespace

// if -> IF '(' condition ')'
void TZoPass::CompileIf() {
  TStringList items;
  CommandItems(FHost, ctx.tagText, items);
  if (items.Count() > 1) throw EIllegalIFUse(u"Illegal using of \"if\" command: " + ctx.tagText);
  const String item = CommandItem(items, ctx.tagText);
  if (!EndsWithBracket(item)) throw EIllegalIFUse(u"Illegal using of \"if\" keyword: " + item);
  const ParsedCondition c(FHost, item);
  CompileCondition(c.text, c.id, c.args);
  const int32_t open = FChannel.Pos();
  const String paragraph = TakeCommandParagraph();
  FChannel.PutBlockOpen(ctx.codes, paragraph, false, static_cast<uint16_t>(FScs->ScCount() + 1));
  FScs->EnterScan(open, Pnt(), nullptr, false, false, true, c.text, bkIf);
  FScs->BeginIfChain();
  NoteCommandBoundary();
}

// else -> ELSE
void TZoPass::CompileElse() {
  TStringList items;
  CommandItems(FHost, ctx.tagText, items);
  if (items.Count() > 1)
    throw EIllegalIFUse(u"Illegal using of \"Else\" command: " + ctx.tagText);
  CheckBlockCommandPlace(*FScs, TZoBlockCommand::Else, ctx.tagText);
  const String paragraph = TakeCommandParagraph();
  FChannel.PutCommand(rkBlockEnd, ctx.codes, paragraph, FScs->CurrentScanNum());
  FScs->ExitScan();
  const int32_t open = FChannel.Pos();
  FChannel.PutBlockOpen(String(), String(), true, static_cast<uint16_t>(FScs->ScCount() + 1));
  FScs->EnterScan(open, Pnt(), nullptr, false, false, true, String(), bkElse);
}

// elsif -> ELSIF '(' condition ')', compiled as ELSE, IF(condition)
void TZoPass::CompileElsIf() {
  TStringList items;
  CommandItems(FHost, ctx.tagText, items);
  if (items.Count() > 1) throw EIllegalIFUse(u"Illegal using of \"elsif\" command: " + ctx.tagText);
  const String item = CommandItem(items, ctx.tagText);
  if (!EndsWithBracket(item)) throw EIllegalIFUse(u"Illegal using of \"elsif\" keyword: " + item);
  CheckBlockCommandPlace(*FScs, TZoBlockCommand::ElsIf, ctx.tagText);
  FChannel.PutCommand(rkBlockEnd, String(), String(), FScs->CurrentScanNum());
  FScs->ExitScan();

  // The else level carries the ELSIF's residual RTF: every replay that reaches the ELSIF writes it.
  int32_t open = FChannel.Pos();
  FChannel.PutBlockOpen(ctx.codes, String(), true, static_cast<uint16_t>(FScs->ScCount() + 1));
  FScs->EnterScan(open, Pnt(), nullptr, false, false, true, String(), bkElse);

  const ParsedCondition c(FHost, item);
  CompileCondition(c.text, c.id, c.args);
  open = FChannel.Pos();
  const String paragraph = TakeCommandParagraph();
  FChannel.PutBlockOpen(String(), paragraph, false, static_cast<uint16_t>(FScs->ScCount() + 1));
  FScs->EnterScan(open, Pnt(), nullptr, false, false, true, c.text, bkElsIf);
  FScs->SetScElsIfCount(static_cast<uint16_t>(FScs->ScElsIfCount() + 1));
  NoteCommandBoundary();
}

// endif -> ENDIF, closing the IF level and the two levels of every ELSIF of the chain
void TZoPass::CompileEndIf() {
  TStringList items;
  CommandItems(FHost, ctx.tagText, items);
  if (items.Count() > 1)
    throw EIllegalIFUse(u"Illegal using of \"endif\" command: " + ctx.tagText);
  CheckBlockCommandPlace(*FScs, TZoBlockCommand::EndIf, ctx.tagText);
  for (; FScs->ScElsIfCount() > 0; FScs->SetScElsIfCount(static_cast<uint16_t>(FScs->ScElsIfCount() - 1))) {
    FChannel.PutCommand(rkBlockEnd, String(), String(), FScs->CurrentScanNum());
    FScs->ExitScan();
  }
  const String paragraph = TakeCommandParagraph();
  FChannel.PutCommand(rkBlockEnd, ctx.codes, paragraph, FScs->CurrentScanNum());
  FScs->ExitScan();
  FScs->EndIfChain();
}

// Record -23 block-open: text1 text2 block flag (0: the branch taken when the condition held; 1: when
//   it did not)
// Writes text1, then either writes text2 and goes on into the branch, or skips the branch.
void TZoPass::ReplayBlockOpen() {
  bool flag = false;
  FChannel.GetBlockOpen(ctx.text1, ctx.text2, flag, ctx.scanNumber);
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
    SkipBlock(block);
    block.SetIsCompleted(true);
  } else {
    WriteText(ctx.text2);
    block.SetIsCompleted(false);
  }
}

// Record -24 block-end: text1 text2 block
// Writes both texts and restores the condition result that held when the branch was entered, so the
// next level of the chain decides on the same condition whatever the branch evaluated.
void TZoPass::ReplayBlockEnd() {
  FChannel.GetCommand(ctx.text1, ctx.text2, ctx.scanNumber);
  FScs->SetCurrentScan(ctx.scanNumber);
  TZoScanInfo& block = *FScs->CurrentScanInfo();
  block.SetFirstPass(false);
  WriteText(ctx.text1);
  WriteText(ctx.text2);
  block.SetIsCompleted(true);
  FManageResult = block.ScanManageResult();
}

}  // namespace zortf

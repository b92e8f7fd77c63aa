// Scan blocks: SCAN(alias) ... [SCANENTRY ...] [SCANFOOTER ...] ENDSCAN, with the options "page",
// "noeof" and while(condition), and expressions after any of the four commands. A block is
// compiled once; its repetitions are replayed by moving the command stream back to the record
// where each repetition starts.
#include <cstdlib>

#include "commands/command_items.h"
#include "expr/builtin_ids.h"
#include "program/record_kinds.h"
#include "commands/pass.h"

namespace zortf {

namespace {

bool IsWhileOption(const String& lowered) {
  return lowered.size() >= 8 && lowered.starts_with(u"while(") && lowered.back() == u')';
}

}  // namespace

// Compiles the expressions of a scan command: items `from` onwards. Each must be a function use
// without a format function; VAR and the aggregates must name their variables plainly.
void TZoPass::CompileScanExpressions(const TStringList& items, int32_t from, const String& tagText) {
  auto kindOf = [this](const String& text, TZoFieldFormat& fmt) {
    String t = text;
    fmt = TZoFieldFormat{};
    return FHost.ClassifyArgument(t, fmt);
  };
  for (int32_t i = from; i < items.Count(); ++i) {
    const String& item = items.Strings(i);
    String text = item;
    TZoFieldFormat fmt;
    const int32_t kind = FHost.ClassifyArgument(text, fmt);
    if (kind != tgFunction)
      throw EIllegalScanUse(u"Cannot process expression " + item + u" in scan command " + tagText);
    if (fmt.fmtnumber != 0)
      throw EIllegalScanUse(u"Format function " + item + u" not allowed in scan command " + tagText);
    TStringList args;
    int32_t id = 0;
    if (!ParseFunctionUse(FHost, text, args, id)) throw EIllegalFunctionUse(u"Function not found: " + item);

    if (id == fnVar || IsAccumulating(id)) {
      auto fail = [&item](const String& arg, const char16_t* suffix) {
        throw EIllegalFunctionUse(u"Illegal function use: " + arg + suffix + item);
      };
      std::vector<int32_t> kinds;
      for (int32_t a = 0; a < args.Count(); ++a) {
        TZoFieldFormat argFmt;
        kinds.push_back(kindOf(args.Strings(a), argFmt));
        if (argFmt.fmtnumber != 0)
          fail(args.Strings(a), u" - format function not allowed in scan command in expression ");
      }
      if (id == fnVar) {
        for (int32_t a = 0; a < args.Count(); ++a)
          if (kinds[a] != tgVariable) fail(args.Strings(a), u" - report variable expected as argument in expression ");
      } else {
        if (kinds[0] != tgDotField && kinds[0] != tgColonField && kinds[0] != tgVariable && kinds[0] != tgFunction)
          fail(args.Strings(0), u" - datafield, variable or UDF expected as first argument in expression ");
        if (kinds[1] != tgVariable) fail(args.Strings(1), u" - report variable expected as second argument in expression ");
        if (args.Count() > 2) {
          const String third = UpperCaseAscii(Trim(args.Strings(2)));
          if (third != u"NORESET")
            fail(third, u" - symbol \")\" or keyword \"NORESET\" expected as third argument in expression ");
        }
      }
    }

    CompileExpression(text, id, args, fmt, String(), false, false);
  }
}

// scan -> SCAN '(' [alias] ')' {',' (page | noeof | while '(' condition ')' | expression)}
void TZoPass::CompileScan() {
  TStringList items;
  CommandItems(FHost, ctx.tagText, items);
  const String command = CommandItem(items, ctx.tagText);
  if (!EndsWithBracket(command)) throw EIllegalScanUse(u"Illegal using of \"scan\" keyword: " + command);
  const size_t open = command.find(u'(');
  const String alias = Trim(StringView(command).substr(open + 1, command.size() - open - 2));
  TDataSet* data = nullptr;
  if (!alias.empty()) {
    const int index = FDataSets.IndexOf(UpperCaseAscii(alias));
    if (index < 0 || static_cast<size_t>(index) >= FDataSets.DataSets().size())
      throw EIllegalScanUse(u"Scan Alias not found: " + alias);
    data = FDataSets.DataSets()[static_cast<size_t>(index)];
  }

  bool page = false, noeof = false, hasWhile = false;
  String whileText;
  int32_t whileId = 0;
  TStringList whileArgs;
  TStringList expressions;
  expressions.Add(command);
  for (int32_t i = 1; i < items.Count(); ++i) {
    const String option = LowerCaseAscii(Trim(items.Strings(i)));
    if (option == u"page") {
      page = true;
    } else if (option == u"noeof") {
      noeof = true;
    } else if (IsWhileOption(option)) {
      if (hasWhile)
        throw EIllegalScanUse(u"More than one \"while\" function is not allowed in command " + ctx.tagText);
      whileText = Trim(items.Strings(i));
      if (!ParseFunctionUse(FHost, whileText, whileArgs, whileId))
        throw EIllegalFunctionUse(u"Function not found: " + whileText);
      hasWhile = true;
    } else {
      expressions.Add(items.Strings(i));
    }
  }

  if (hasWhile) CompileCondition(whileText, whileId, whileArgs);
  const int32_t opening = FChannel.Pos();
  const String paragraph = TakeCommandParagraph();
  if (!data && !hasWhile)
    throw EIllegalScanUse(u"Either \"scan\" with DataSet or \"while\" function must be present in command " +
                          ctx.tagText);
  const auto number = static_cast<uint16_t>(FScs->ScCount() + 1);
  if (hasWhile)
    FChannel.PutCommand(rkWhileScan, ctx.codes, paragraph, number);
  else
    FChannel.PutCommand(rkScan, ctx.codes, paragraph, number);
  FScs->EnterScan(opening, Pnt(), data, page, noeof, hasWhile, whileText, bkScan);
  NoteCommandBoundary();
  CompileScanExpressions(expressions, 1, ctx.tagText);
}

// The next record of a repetition's end, and a while-scan's condition again after it.
void TZoPass::CompileRepetitionEnd() {
  FChannel.PutNextRecord(FScs->CurrentScanNum());
  const TZoScanInfo& block = *FScs->CurrentTopScanInfo();
  if (!block.IsWhile()) return;
  TStringList args;
  int32_t id = 0;
  if (!ParseFunctionUse(FHost, block.WhileString(), args, id))
    throw EIllegalFunctionUse(u"Function not found: " + block.WhileString());
  CompileCondition(block.WhileString(), id, args);
}

void TZoPass::CompileScanCommand() {
  if (ctx.kind == tgScan) {
    CompileScan();
    return;
  }
  TStringList items;
  CommandItems(FHost, ctx.tagText, items);
  const TZoScanInfo* top = FScs->CurrentTopScanInfo();
  switch (ctx.kind) {
    // scanentry -> SCANENTRY {',' expression}
    case tgScanEntry: {
      CheckBlockCommandPlace(*FScs, TZoBlockCommand::ScanEntry, ctx.tagText);
      if (top->IsEntry()) throw EIllegalScanUse(u"Error: Scanentry already exists for scan block: " + ctx.tagText);
      if (top->IsFooter()) throw EIllegalScanUse(u"Error: Scanentry not allowed after scanfooter: " + ctx.tagText);
      const String paragraph = TakeCommandParagraph();
      const int32_t entry = FChannel.Pos();
      FChannel.PutCommand(rkScanEntry, ctx.codes, paragraph, FScs->CurrentScanNum());
      FScs->SetScanEntry(entry, Pnt());
      CompileScanExpressions(items, 1, ctx.tagText);
      return;
    }
    // scanfooter -> SCANFOOTER {',' expression}
    case tgScanFooter: {
      CompileScanExpressions(items, 1, ctx.tagText);
      CheckBlockCommandPlace(*FScs, TZoBlockCommand::ScanFooter, ctx.tagText);
      if (top->IsFooter()) throw EIllegalScanUse(u"Error: Scanfooter already exists for scan block: " + ctx.tagText);
      CompileRepetitionEnd();
      const String paragraph = TakeCommandParagraph();
      const int32_t footer = FChannel.Pos();
      FChannel.PutCommand(rkScanFooter, ctx.codes, paragraph, FScs->CurrentScanNum());
      FScs->SetScanFooter(footer, Pnt());
      return;
    }
    // endscan -> ENDSCAN {',' expression}
    default: {
      CompileScanExpressions(items, 1, ctx.tagText);
      CheckBlockCommandPlace(*FScs, TZoBlockCommand::EndScan, ctx.tagText);
      if (!top->IsFooter()) CompileRepetitionEnd();
      const String paragraph = TakeCommandParagraph();
      FChannel.PutCommand(rkEndScan, ctx.codes, paragraph, FScs->CurrentScanNum());
      FScs->ExitScan();
      return;
    }
  }
}

// Records -3 scan, -21 while-scan: text1 text2 block
// Writes text1 and starts the block at its dataset's first record (or selected row; for a while-scan
// the current one) and writes text2, or with "noeof" and nothing to show skips the whole block.
void TZoPass::ReplayScanStart() {
  String text1, text2;
  uint16_t number = 0;
  if (FChannel.LastId() == rkScan)
    FChannel.GetCommand(text1, text2, number);
  else
    FChannel.GetCommand(text1, text2, number);
  WriteText(text1);
  FScs->SetCurrentScan(number);
  TZoScanInfo& block = *FScs->CurrentScanInfo();
  block.SetFirstPass(true);
  if (!block.Balance()) ComputeBlockBalance(block);
  if (FEvents.before) FEvents.before(block);
  if (block.NoEof()) {
    // Whether there is anything to show is asked of the dataset's first record (or selected row),
    // not of where an earlier scan over it left it.
    FScs->GoFirst();
    if (!FScs->NotEof()) {
      SkipScan(block);
      if (FEvents.eof) FEvents.eof(block);
      block.SetIsCompleted(true);
      return;
    }
  }
  WriteText(text2);
  FScs->GoFirst();
  block.SetIsCompleted(false);
  block.SetRepetitions(0);
  if (FEvents.record) FEvents.record(block);
}

// Record -11 scan-entry: text1 text2 block
// Writes both texts; the records after it are where every repetition of the block starts.
void TZoPass::ReplayScanEntry() {
  FChannel.GetCommand(ctx.text1, ctx.text2, ctx.scanNumber);
  WriteText(ctx.text1);
  WriteText(ctx.text2);
  FScs->SetCurrentScan(ctx.scanNumber);
}

// Record -22 next-record: block
// Moves the block's dataset (or selection) on, and makes a while-scan forget its condition result.
void TZoPass::ReplayNextRecord() {
  uint16_t number = 0;
  FChannel.GetNextRecord(number);
  FScs->SetCurrentScan(number);
  if (FScs->NotDataSetEof()) FScs->GoNext();
  if (FScs->CurrentScanInfo()->IsWhile()) FManageResult = false;
}

// Records -12 scan-footer, -4 end-scan: text1 text2 block
// Writes text1, then either jumps back to where a repetition starts, with the braces that balance
// one repetition, while there is a record to show, or ends the block with text2.
void TZoPass::ReplayScanEnd() {
  const String* text1 = nullptr;
  const String* text2 = nullptr;
  uint16_t number = 0;
  FChannel.GetCommandInPlace(text1, text2, number);
  FScs->SetCurrentScan(number);
  TZoScanInfo& block = *FScs->CurrentScanInfo();
  block.SetFirstPass(false);
  WriteText(*text1);
  // A handler may run a report with this component, which empties the pool: the text kept.
  String keptText2;
  if (FEvents.record) {
    keptText2 = *text2;
    text2 = &keptText2;
  }
  if (FScs->NotEof() && !block.IsCompleted() && FEvents.record) FEvents.record(block);
  if (FScs->NotEof() && !block.IsCompleted()) {
    // A while-scan's condition may never turn false.
    block.SetRepetitions(block.Repetitions() + 1);
    if (block.IsWhile() && block.Repetitions() >= FLimits.MaxWhileScanRepetitions)
      RaiseLimit(u"Repetitions of the scan with " + block.WhileString(), FLimits.MaxWhileScanRepetitions,
                 u"MaxWhileScanRepetitions");
    const int32_t balance = block.FullBalance();
    if (balance != 0) WriteText(String(static_cast<size_t>(std::abs(balance)), balance > 0 ? u'}' : u'{'));
    FChannel.Reader().JumpTo(block.EntryCmPosition());
    // The scan, while-scan or scan-entry record the block starts with.
    FChannel.ReadHeader();
    const String* entry1 = nullptr;
    const String* entry2 = nullptr;
    FChannel.GetCommandInPlace(entry1, entry2, ctx.scanNumber);
    FTemplate.pnt = block.ScanEntryPnt();
    WriteText(*entry2);
    if (block.NewPage()) WriteText(u"\\page ");
    return;
  }
  WriteText(*text2);
  block.SetFirstPass(true);
  if (!block.IsCompleted()) {
    if (FEvents.eof) FEvents.eof(block);
    block.SetIsCompleted(true);
  }
}

}  // namespace zortf

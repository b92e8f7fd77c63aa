// The pass's life through a run, and the dispatch of a tag to its compile handler.
#include "commands/pass.h"

#include "template/command_paragraph.h"

namespace zortf {

// Most of these members are references, so the bound objects must outlive the pass.
TZoPass::TZoPass(const TZoPassBindings& b)
    : FHost(b.host),
      FVariable(b.variable),
      FChannel(b.channel),
      FMachine(b.machine),
      FWriter(b.writer),
      FTemplate(b.tmpl),
      FOptions(b.options),
      FLimits(b.limits),
      FEvents(b.events),
      FOwner(b.owner) {}

TZoPass::~TZoPass() = default;

void TZoPass::Begin(const std::vector<TDataSet*>& DataSets) {
  ctx = TZoPassContext{};
  // The block stack gets the address of FManageResult, so the replay handlers' assignments to it
  // are what the stack reads as the last condition result.
  FScs = std::make_unique<TZoScans>(FOwner, &FLimits, &FManageResult);
  FDataSets.Register(DataSets);
}

void TZoPass::End() {
  FScs.reset();
  FDataSets.Clear();
}

bool TZoPass::AccumulatorsRestart() const {
  const TZoScanInfo* block = FScs ? FScs->CurrentScanInfo() : nullptr;
  // ReplayBlockOpen copies the enclosing block's first-pass flag into a branch, so an aggregate
  // inside an IF restarts along with the scan around it.
  return !block || block->FirstPass();
}

String TZoPass::TakeCommandParagraph() {
  // Leaves the template cursor where it is.
  if (ctx.takesRows) return String();
  const rtf::TemplateCursor cursor(FTemplate.bytes.data(), FTemplate.length, FTemplate.pnt);
  // The qualifier is needed: inside the class the bare name finds this member, not the free
  // function.
  return zortf::TakeCommandParagraph(cursor, FHost, FTemplate.unicodeSkip, FTemplate.lastBoundaryPnt,
                                     FTemplate.kwdPnt);
}

void TZoPass::CompileTag() {
  switch (ctx.kind) {
    case tgVariable: CompileVariableTag(); break;
    case tgNumber:
    case tgString:
    case tgBoolean:
    case tgDate: CompileLiteralTag(); break;
    case tgDotField:
    case tgColonField: CompileFieldTag(); break;
    case tgFunction: CompileFunctionTag(ctx.tagText); break;
    // Parsed into function text first, then compiled by CompileFunctionTag like a function tag.
    case tgExpression: CompileExpressionTag(); break;
    case tgScan:
    case tgScanEntry:
    case tgScanFooter:
    case tgEndScan: CompileScanCommand(); break;
    case tgIf: CompileIf(); break;
    case tgElsIf: CompileElsIf(); break;
    case tgElse: CompileElse(); break;
    case tgEndIf: CompileEndIf(); break;
    // Text that is no tag.
    default: FChannel.PutText(); break;
  }
}

void TZoPass::EndCompile() {
  FChannel.PutEmpty(rkEnd);
  if (const TZoScanInfo* open = FScs ? FScs->CurrentTopScanInfo() : nullptr) {
    // The innermost open block decides the message; IF, ELSE and ELSIF levels all wait for an
    // ENDIF.
    if (open->ZoLngId() == bkScan)
      throw EIllegalScanUse(u"Nesting error - endscan expected, but end of document found");
    throw EIllegalIFUse(u"Endif expected, but end of document found");
  }
}

}  // namespace zortf

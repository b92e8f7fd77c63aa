// Function and expression tags: \TRIM(Qr:Name)\, \Qr2:UnitPrice*Qr2:Quantity\. Each compiles into an
// expression head, the records of its call (expr/function_compiler.cpp) and an expression end;
// replaying them evaluates the call and writes its value under the tag's format.
#include "expr/builtin_ids.h"
#include "expr/expression_parser.h"
#include "expr/function_references.h"
#include "platform/string_list.h"
#include "commands/pass.h"
#include "program/format_table.h"

namespace zortf {

void TZoPass::CompileFunctionTag(const String& functionText) {
  TStringList args;
  int32_t id = 0;
  // The IIF markers belong to the compiler: a template that names one does not call a function.
  if (!ParseFunctionUse(FHost, functionText, args, id) || IsIifMarker(id)) {
    if (FOptions.Contains(zoClearMissedFields))
      FChannel.PutRtf(ctx.codes);
    else
      FChannel.PutText();
    return;
  }
  if (!FunctionFitsFormat(FHost.UDFList(), id, ctx.format))
    throw EIllegalFunctionUse(u"Format function " + String(FormatFunctionById(ctx.format.fmtnumber)->name) +
                              u" doesn't conform to it's expression: " + functionText);
  CompileExpression(ctx.tagText, id, args, ctx.format, ctx.codes, true, false);
}

void TZoPass::CompileExpression(const String& text, int32_t id, const TStringList& args, const TZoFieldFormat& fmt,
                               const String& sout, bool output, bool manage) {
  TZoRowContent head;
  head.Field = text;
  head.NField = id;
  head.sout = sout;
  head.fmt = fmt;
  head.ftype = rcdata;
  head.DefinedType = rcdata;
  head.Defined = true;
  FChannel.PutExprHead(head, output, FScs->CurrentScanNum(), manage);
  FMachine.CompileFunctionUse(id, args, 0, 0, 0);
  FChannel.PutEmpty(rkExprEnd);
}

void TZoPass::CompileExpressionTag() {
  String expression = ctx.tagText;
  String functionText;
  ParseExpression(FHost, expression, FOptions.Contains(zoDotAsColon), functionText);
  CompileFunctionTag(functionText);
}

// Record -13 expr-head: stestf alias field sout fmt ftype nfield defined-type defined output manage
//   block (field: the expression's text; nfield: the outermost function)
// Makes the block current, evaluates the records up to the expression end, writes the value under
// fmt when output is set and takes its truth as the condition result when manage is.
void TZoPass::ReplayExpressionTag() {
  TZoFieldFormat fmt;
  const String* text = nullptr;
  const String* sout = nullptr;
  bool output = false, manage = false;
  uint16_t number = 0;
  FChannel.GetExprHeadInPlace(fmt, text, sout, output, number, manage);
  // A user function may run a report with this component, which empties the pool: its texts kept.
  String keptText, keptSout;
  if (FHost.UDFList() && FHost.UDFList()->Count() > 0) {
    keptText = *text;
    keptSout = *sout;
    text = &keptText;
    sout = &keptSout;
  }
  FScs->SetCurrentScan(number);
  TZoEvaluation& ev = ctx.evaluation;
  const TZoEvaluationScope scope(ev);
  FMachine.EvaluateExpression(ev, *text);
  if (output) {
    // By the class of the result as well: a handler may have changed its function's result type.
    const TZoUDFResultType type = FunctionResultType(FHost.UDFList(), ev.function);
    if (auto* value = dynamic_cast<TZoReportVariable*>(ev.result); value && type == udfrTZoReportVariable)
      FWriter.WriteTextValue(ctx.langText, value->AsString(), fmt, *sout);
    else if (auto* picture = dynamic_cast<TPicture*>(ev.result); picture && type == udfrTPicture)
      FWriter.WritePictureObject(*picture, fmt, *sout);
    else if (auto* rtf = dynamic_cast<TMemoryStream*>(ev.result); rtf && type == udfrTMemoryStream)
      FWriter.WriteRtfStream(*rtf, *sout);
    else
      WriteText(*sout);
  }
  if (manage) {
    const auto* value = dynamic_cast<const TZoReportVariable*>(ev.result);
    FManageResult = value && value->AsBoolean();
  }
}

}  // namespace zortf

// Data tags that are a single operand: a report variable, a literal or a dataset field. Each
// compiles into one operand record; replaying it writes the value, or the tag as written when
// the variable or field does not exist.
#include "expr/date_literal.h"
#include "expr/field_references.h"
#include "program/record_kinds.h"
#include "commands/pass.h"
#include "expr/report_variables.h"

namespace zortf {

namespace {

constexpr int32_t kFBOOL = 10;

// The operand record of a simple tag: the tag as written, its residual RTF and format.
TZoRowContent SimpleContent(const TZoPassContext& ctx) {
  TZoRowContent c;
  c.stestf = u"\\\\" + ctx.piece + u"\\\\";
  c.sout = ctx.codes;
  c.fmt = ctx.format;
  return c;
}

}  // namespace

void TZoPass::CompileVariableTag() {
  TZoRowContent c = SimpleContent(ctx);
  c.Field = ctx.tagText;
  FChannel.PutOperand(tgVariable, c);
}

void TZoPass::CompileLiteralTag() {
  TZoRowContent c = SimpleContent(ctx);
  c.Field = ctx.kind == tgString ? ctx.tagText.substr(1, ctx.tagText.size() - 2) : ctx.tagText;
  FChannel.PutOperand(ctx.kind, c);
}

void TZoPass::CompileFieldTag() {
  TZoRowContent c = SimpleContent(ctx);
  const String& t = ctx.tagText;
  size_t sep = t.find(ctx.kind == tgColonField ? u':' : u'.');
  c.Dalias = sep == 1 ? t.substr(0, 1) : UpperCaseAscii(t.substr(0, sep));
  c.Field = t.substr(sep + 1);
  FChannel.PutOperand(ctx.kind, c);
}

// Records 2 operand(2) number, 3 operand(3) string, 4 operand(4) boolean, 5 operand(5) date:
//   stestf alias field sout fmt ftype nfield defined-type defined (field: the literal's text)
// Writes the literal's value under the tag's format.
void TZoPass::ReplayLiteralTag() {
  TZoRowContent& c = ctx.operand;
  FChannel.GetOperand(c);
  String value = c.Field;
  switch (FChannel.LastId()) {
    case rkNumberLiteral: {
      TZoReportVariable local(nullptr);
      local.SetAsString(c.Field);
      local.SetDataType(zodtNumber);
      value = local.AsString();
      break;
    }
    case rkBooleanLiteral:
      if (c.fmt.fmtnumber == 0) c.fmt.fmtnumber = kFBOOL;
      break;
    case rkDateLiteral:
      value = DateLiteralToText(c.Field);
      break;
    default:
      break;
  }
  FWriter.WriteTextValue(ctx.langText, value, c.fmt, c.sout);
}

// Record 0 operand(0) variable:
//   stestf alias field sout fmt ftype nfield defined-type defined (field: the variable's name)
// Writes the variable's text, or the tag as written when the variable does not exist.
void TZoPass::ReplayVariableTag() {
  TZoRowContent& c = ctx.operand;
  FChannel.GetOperand(c);
  if (FHost.GetVarNumber(c.Field) > 0) {
    FVariable.SetVarName(c.Field);
    FWriter.WriteTextValue(ctx.langText, FVariable.AsString(), c.fmt, c.sout);
  } else {
    WriteText(FOptions.Contains(zoClearMissedFields) ? c.sout : c.stestf);
  }
}

// Records -1 operand(-1) alias.field, -2 operand(-2) alias:field:
//   stestf alias field sout fmt ftype nfield defined-type defined
// Binds the field into the record the first time, then writes the field's value, a blank when its
// dataset is at its end, or the tag as written when the field does not exist.
void TZoPass::ReplayFieldTag() {
  TZoRowContent& c = ctx.operand;
  FChannel.GetBoundField(c);
  if (!c.Defined) {
    ResolveField(FHost, FDataSets.DataSets(), c);
    c.Defined = true;
    FChannel.BindOperand(c);
  }
  if (c.DefinedType == rcsimple) {
    WriteText(FOptions.Contains(zoClearMissedFields) ? c.sout : c.stestf);
    return;
  }
  TDataSet& data = *FDataSets.DataSets()[static_cast<size_t>(FDataSets.IndexOf(c.Dalias))];
  if (data.Eof())
    WriteText(u" " + c.sout);
  else
    FWriter.WriteFieldValue(ctx.langText, *data.Fields(c.NField), c.fmt, c.sout);
}

}  // namespace zortf

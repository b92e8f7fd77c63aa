// The argument compiler: a function use becomes records in postfix order, one operand record per
// simple argument, the records of each nested call, and the call's application record last. An
// IIF gets a marker record after its condition and after each of its values, which the machine
// uses to evaluate only the chosen value.
#include <memory>
#include <vector>

#include "expr/builtin_ids.h"
#include "expr/expression_machine.h"
#include "expr/expression_parser.h"
#include "expr/function_references.h"
#include "platform/string_list.h"
#include "program/format_table.h"
#include "program/tag_kinds.h"

namespace zortf {

namespace {

// The operand record of a simple argument: the variable's name, the literal's text (a string
// without its quotes), or the field reference's alias and field.
TZoRowContent OperandContent(int32_t kind, const String& text) {
  TZoRowContent c;
  switch (kind) {
    case tgString: c.Field = text.substr(1, text.size() - 2); break;
    case tgDotField:
    case tgColonField: {
      const size_t sep = text.find(kind == tgColonField ? u':' : u'.');
      c.Dalias = sep == 1 ? text.substr(0, 1) : UpperCaseAscii(text.substr(0, sep));
      c.Field = text.substr(sep + 1);
      break;
    }
    default: c.Field = text; break;
  }
  return c;
}

// One call being compiled: its arguments, the next one to compile, and where the call stands.
struct TZoCallFrame {
  int32_t id;
  std::unique_ptr<TStringList> ownArgs;  // the argument texts of a nested call
  const TStringList* args;
  int32_t ownIif;     // this call's IIF number, 0 unless it is an IIF
  int32_t iifNumber;  // the IIF number of the enclosing call
  int32_t argPos;     // the position in the enclosing call
  int32_t enclosingId;
  int next = 0;
};

constexpr int32_t kIifMarkers[] = {fnIifTest, fnIifTrue, fnIifFalse};

}  // namespace

// Calls nest as deeply as the template's brackets do, so the calls under compilation are kept on a
// stack of their own rather than on the program's.
void TZoExpressionMachine::PutApply(int32_t id, int32_t count, int32_t iif, int32_t pos, int32_t enclosing) {
  channel_.PutApply({id, count, iif, pos, enclosing});
}

void TZoExpressionMachine::PutOperand(int32_t kind, const TZoRowContent& content) {
  channel_.PutOperand(kind, content);
}

void TZoExpressionMachine::CompileFunctionUse(int32_t id, const TStringList& args, int32_t iifNumber, int32_t argPos,
                                              int32_t enclosingId) {
  const int64_t maxCallDepth = host_.Limits().MaxCallDepth;
  std::vector<TZoCallFrame> frames;
  auto open = [&](int32_t callId, std::unique_ptr<TStringList> ownArgs, const TStringList* callArgs, int32_t iif,
                  int32_t pos, int32_t enclosing) {
    const int32_t own = callId == fnIif ? ++iifNumber_ : 0;
    if (static_cast<int64_t>(frames.size()) >= maxCallDepth)
      RaiseLimit(u"Function calls nested " + IntToStr(static_cast<int64_t>(frames.size()) + 1) + u" deep",
                 maxCallDepth, u"MaxCallDepth");
    frames.push_back(TZoCallFrame{callId, std::move(ownArgs), callArgs, own, iif, pos, enclosing});
  };
  // After argument `next` of the innermost call: its IIF marker, then on to the next argument.
  auto argumentDone = [&] {
    TZoCallFrame& f = frames.back();
    if (f.id == fnIif && f.next < 3) PutApply(kIifMarkers[f.next], 1, f.ownIif, f.next, fnIif);
    ++f.next;
  };

  open(id, nullptr, &args, iifNumber, argPos, enclosingId);
  while (!frames.empty()) {
    TZoCallFrame& f = frames.back();
    if (f.next == f.args->Count()) {
      PutApply(f.id, f.args->Count(), f.iifNumber, f.argPos, f.enclosingId);
      frames.pop_back();
      if (!frames.empty()) argumentDone();
      continue;
    }
    const String& argument = f.args->Strings(f.next);
    String text = argument;
    TZoFieldFormat format;
    const int32_t kind = host_.ClassifyArgument(text, format);
    if (format.fmtnumber != 0)
      throw EIllegalFunctionUse(u"Illegal function use: expression " + argument + u" has format function " +
                                String(FormatFunctionById(format.fmtnumber)->name) +
                                u", which is not allowed within another expression");
    switch (kind) {
      case tgVariable:
      case tgNumber:
      case tgString:
      case tgBoolean:
      case tgDate:
      case tgDotField:
      case tgColonField:
        PutOperand(kind, OperandContent(kind, text));
        argumentDone();
        break;
      case tgFunction:
      case tgExpression: {
        String call = text;
        if (kind == tgExpression) ParseExpression(host_, text, host_.Options().Contains(zoDotAsColon), call);
        auto nested = std::make_unique<TStringList>();
        int32_t nestedId = 0;
        if (!ParseFunctionUse(host_, call, *nested, nestedId) || IsIifMarker(nestedId))
          throw EIllegalFunctionUse(u"Function not found: " + (kind == tgExpression ? call : argument));
        const TStringList* nestedArgs = nested.get();
        // `f` does not survive the push.
        const int32_t iif = f.ownIif, pos = f.next, enclosing = f.id;
        open(nestedId, std::move(nested), nestedArgs, iif, pos, enclosing);
        break;
      }
      default:
        throw EIllegalFunctionUse(u"Cannot use " + (Trim(argument).empty() ? String(u"empty string") : argument) +
                                  u" as argument for another expression");
    }
  }
}

}  // namespace zortf

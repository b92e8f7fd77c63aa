#include "commands/tag_inspection.h"

#include <algorithm>

#include "commands/command_items.h"
#include "expr/builtin_ids.h"
#include "expr/expression_host.h"
#include "expr/expression_parser.h"
#include "platform/exception.h"
#include "program/tag_kinds.h"
#include "program/format_table.h"

namespace zortf {

namespace {

void AddOnce(std::vector<String>& list, const String& name) {
  if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

class TZoTagInspector {
 public:
  TZoTagInspector(TZoExpressionHost& report, TZoTagUses& uses) : report_(report), uses_(uses) {}

  // One operand or call; `written` when the place it stands in assigns to a variable.
  void Operand(const String& text, bool written = false, int depth = 0) {
    if (depth > 200) return;
    String t = text;
    TZoFieldFormat fmt;
    const int32_t kind = report_.ClassifyArgument(t, fmt);
    if (fmt.fmtnumber > 0)
      if (const TZoBaseFormatIDs* f = FormatFunctionById(fmt.fmtnumber)) AddOnce(uses_.functions, String(f->name));
    switch (kind) {
      case tgVariable: AddOnce(written ? uses_.variablesWritten : uses_.variablesRead, Trim(t)); break;
      case tgDotField:
      case tgColonField: Field(t, kind); break;
      case tgFunction: Call(t, depth); break;
      case tgExpression: {
        String call;
        ParseExpression(report_, t, report_.Options().Contains(zoDotAsColon), call);
        Call(call, depth);
        break;
      }
      default: break;
    }
  }

  // NAME(arguments), with the roles its arguments play.
  void Call(const String& text, int depth) {
    TStringList args;
    int32_t id = 0;
    if (!ParseFunctionUse(report_, text, args, id)) return;
    const String name = UpperCaseAscii(Trim(StringView(text).substr(0, text.find(u'('))));
    if (!name.starts_with(u"SYS_") && id != fnIf && id != fnWhile) AddOnce(uses_.functions, name);
    for (int32_t i = 0; i < args.Count(); ++i) {
      // The parser writes "X:=v" as SYS_LET(v,X).
      const bool written = id == fnVar || (i == 1 && (id == fnSum || id == fnCtn || id == fnCts || id == fnSysLet)) ||
                           (i == 0 && id == fnSet);
      if (i == 2 && (id == fnSum || id == fnCtn || id == fnCts) && UpperCaseAscii(Trim(args.Strings(i))) == u"NORESET")
        continue;
      Operand(args.Strings(i), written, depth + 1);
    }
  }

  void Field(const String& text, int32_t kind) {
    const size_t sep = text.find(kind == tgColonField ? u':' : u'.');
    if (sep == String::npos) return;
    TZoFieldUse use{Trim(StringView(text).substr(0, sep)), Trim(StringView(text).substr(sep + 1))};
    for (const TZoFieldUse& f : uses_.fields)
      if (f.alias == use.alias && f.field == use.field) return;
    uses_.fields.push_back(std::move(use));
  }

  // SCAN(alias) and its options and expressions; IF(...) and ELSIF(...) with their conditions.
  void Command(const String& text, int32_t kind) {
    TStringList items;
    CommandItems(report_, text, items);
    const String head = Trim(CommandItem(items, text));
    if (kind == tgScan) {
      const size_t open = head.find(u'(');
      if (open != String::npos && EndsWithBracket(head)) {
        const String alias = Trim(StringView(head).substr(open + 1, head.size() - open - 2));
        if (!alias.empty()) AddOnce(uses_.scanned, alias);
      }
    } else if (kind == tgIf || kind == tgElsIf) {
      // ELSIF(c) names a condition as IF(c) does.
      const size_t open = head.find(u'(');
      if (open != String::npos) Call(u"IF" + head.substr(open), 0);
    }
    for (int32_t i = 1; i < items.Count(); ++i) {
      const String item = Trim(items.Strings(i));
      const String lowered = LowerCaseAscii(item);
      if (lowered == u"page" || lowered == u"noeof") continue;
      Operand(item);
    }
  }

 private:
  TZoExpressionHost& report_;
  TZoTagUses& uses_;
};

}  // namespace

TZoTagUses InspectTag(TZoExpressionHost& report, const String& text, int32_t kind) {
  TZoTagUses uses;
  TZoTagInspector inspector(report, uses);
  try {
    switch (kind) {
      case tgScan:
      case tgScanEntry:
      case tgScanFooter:
      case tgEndScan:
      case tgIf:
      case tgElsIf: inspector.Command(text, kind); break;
      case tgElse:
      case tgEndIf:
      case tgText: break;
      default: inspector.Operand(text); break;
    }
  } catch (const Exception&) {
    // What parsed before the failure is kept; the failure is the check's to report.
  }
  return uses;
}

}  // namespace zortf

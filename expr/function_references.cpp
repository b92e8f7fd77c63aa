// Function uses and function ids.
#include "expr/function_references.h"

#include "core/zo_types.h"
#include "expr/expression_host.h"
#include "expr/function_table.h"
#include "expr/udf_list.h"
#include "platform/string_list.h"
#include "program/format_table.h"

namespace zortf {

namespace {

const TZoUDF* UserFunction(const TZoUDFList* UDFList, int32_t id) {
  if (!UDFList || id < 0 || id >= UDFList->Count()) return nullptr;
  return UDFList->Functions().GetItem(id);
}

}  // namespace

bool ParseFunctionUse(TZoExpressionHost& report, const String& text, TStringList& Arguments, int32_t& id) {
  const size_t n = text.size();
  const size_t open = text.find(u'(');
  if (open == String::npos || open + 1 == n || text.back() != u')') return false;
  int32_t found = 0;
  if (!LookupFunction(report.UDFList(), text.substr(0, open), found)) return false;
  Arguments.Clear();
  if (!SplitArguments(report, text.substr(open + 1, n - open - 2), Arguments))
    throw EIllegalFunctionUse(u"Brackets balance violation in function " + text);
  if (Arguments.Count() < FunctionArgMin(report.UDFList(), found))
    throw EIllegalFunctionUse(u"Illegal function use: " + text + u" - number of arguments is less than minimum required");
  if (Arguments.Count() > FunctionArgMax(report.UDFList(), found))
    throw EIllegalFunctionUse(u"Illegal function use: " + text + u" - number of arguments is more than maximum allowed");
  id = found;
  return true;
}

bool SplitArguments(TZoExpressionHost& report, const String& text, TStringList& Arguments) {
  if (Trim(text).empty()) return true;
  String item;
  int64_t depth = 0;
  Char quote = 0;
  for (Char c : text) {
    if (quote) {
      if (report.IsClosingQuote(quote, c)) quote = 0;
    } else if (report.IsQuoteChar(c)) {
      quote = c;
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')') {
      if (--depth < 0) {
        Arguments.Add(item);
        return false;
      }
    } else if (c == u',' && depth == 0) {
      Arguments.Add(std::move(item));
      item.clear();
      continue;
    }
    item += c;
  }
  // The last item, also when a quote opened in it is never closed.
  Arguments.Add(std::move(item));
  return depth == 0;
}

bool LookupFunction(const TZoUDFList* UDFList, const String& name, int32_t& id) {
  if (Trim(name).empty()) return false;
  if (UDFList && UDFList->Count() > 0) {
    const int found = UDFList->FindFunction(name);
    if (found >= 0) {
      id = found;
      return true;
    }
  }
  if (const TZOBaseFunctionIDs* row = BaseFunctionByName(name)) {
    id = row->id;
    return true;
  }
  return false;
}

int32_t FunctionArgMin(const TZoUDFList* UDFList, int32_t id) {
  if (const TZOBaseFunctionIDs* row = BaseFunctionById(id)) return row->argmin;
  const TZoUDF* f = UserFunction(UDFList, id);
  return f ? f->ArgMinCount() : 0;
}

int32_t FunctionArgMax(const TZoUDFList* UDFList, int32_t id) {
  if (const TZOBaseFunctionIDs* row = BaseFunctionById(id)) return row->argmax;
  const TZoUDF* f = UserFunction(UDFList, id);
  return f ? f->ArgMaxCount() : 0;
}

TZoUDFResultType FunctionResultType(const TZoUDFList* UDFList, int32_t id) {
  if (const TZOBaseFunctionIDs* row = BaseFunctionById(id)) return row->ResultType;
  const TZoUDF* f = UserFunction(UDFList, id);
  return f ? f->ResultType() : udfrNil;
}

bool FunctionFitsFormat(const TZoUDFList* UDFList, int32_t id, const TZoFieldFormat& format) {
  if (id >= 0 && !UDFList) return false;
  if (format.fmtnumber <= 0) return true;
  const TZoBaseFormatIDs* row = FormatFunctionById(format.fmtnumber);
  return row && row->argtype.Contains(FunctionResultType(UDFList, id));
}

}  // namespace zortf

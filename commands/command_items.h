// The items of a block command's text: the command itself, then its options and expressions,
// separated by the commas that stand outside brackets and quotes.
#pragma once

#include "expr/function_references.h"
#include "platform/string_list.h"

namespace zortf {

inline void CommandItems(TZoExpressionHost& report, const String& tagText, TStringList& items) {
  SplitArguments(report, tagText, items);
}

// Item 0, the command itself; the whole text when it has no items.
inline String CommandItem(const TStringList& items, const String& tagText) {
  return items.Count() > 0 ? items.Strings(0) : tagText;
}

inline bool EndsWithBracket(const String& s) { return !s.empty() && s.back() == u')'; }

}  // namespace zortf

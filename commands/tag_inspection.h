// What a tag uses: the dataset fields it reads, the datasets it scans, the report variables it
// reads and writes, and the functions it calls, found by parsing its text as the compiler does.
#pragma once

#include <vector>

#include "platform/ustring.h"

namespace zortf {

class TZoExpressionHost;

struct TZoFieldUse {
  String alias;  // as written
  String field;  // as written; "(n)" for a field by number
};

struct TZoTagUses {
  std::vector<TZoFieldUse> fields;
  std::vector<String> scanned;           // the aliases of SCAN commands
  std::vector<String> variablesRead;
  std::vector<String> variablesWritten;  // by VAR, SET, := and the aggregates' totals
  std::vector<String> functions;         // upper case, format functions included, operators left out
};

// The uses of one tag of kind `kind` (a tg* code) with text `text`, each name once, in the order
// met. Parts that do not parse are left out: this never fails.
TZoTagUses InspectTag(TZoExpressionHost& report, const String& text, int32_t kind);

}  // namespace zortf

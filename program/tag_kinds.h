// The kind codes of tag texts: what the first-token reader finds at the front of a text and what
// the tag classifier makes of a whole tag. A command-stream record that stands for a tag of one
// kind bears the same number.
#pragma once

#include <cstdint>

namespace zortf {

enum TZoTagKind : int32_t {
  tgVariable = 0,      // an identifier: a report variable, or a dataset alias
  tgFunction = 1,      // a function use NAME(arguments)
  tgNumber = 2,        // a number literal
  tgString = 3,        // a quoted string literal, quotes included
  tgBoolean = 4,       // TRUE or FALSE
  tgDate = 5,          // a date literal {yyyy-mm-dd}
  tgDotField = -1,     // a dataset field alias.field or alias.(n)
  tgColonField = -2,   // a dataset field alias:field or alias:(n)
  tgScan = -3,         // SCAN(...)
  tgEndScan = -4,      // ENDSCAN
  tgText = -5,         // no operand can be read: not a tag
  tgScanEntry = -11,   // SCANENTRY
  tgScanFooter = -12,  // SCANFOOTER
  tgExpression = -13,  // begins with an operator and no operand
  tgIf = -23,          // IF(...)
  tgEndIf = -24,       // ENDIF
  tgElse = -25,        // ELSE
  tgElsIf = -27,       // ELSIF(...)
};

}  // namespace zortf

// One application of a built-in: its arguments, the result variable it writes, the expression text
// its messages quote, and the fresh local copies through which it reads its arguments. The groups
// of built-ins are functions of such a call; ApplyBuiltin dispatches to them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "expr/expression_host.h"
#include "expr/report_variables.h"
#include "expr/temporaries.h"
#include "expr/udf_list.h"
#include "expr/value_types.h"

namespace zortf {

class TDataSet;

// How a function reads one of its arguments: the data type it must have, the message when it is
// neither a field nor a report variable, and the message when its type is another. Both messages
// are followed by the expression text.
struct TZoOperandRule {
  TZoDataType type;
  std::u16string_view unknown;
  std::u16string_view expected;
};

// The local copies of a function's arguments, in the order written; none for an optional argument
// that is absent.
using TZoOperands = std::array<const TZoReportVariable*, 3>;

struct TZoBuiltinCall {
  TZoExpressionHost& host;
  TZoTemporaries& temporaries;
  const TZoUDFArgs& args;
  // The result variable; none for a function that yields nothing.
  TZoReportVariable* result;
  const String& expr;

  // A fresh local variable holding the value of arg copied under type (CopyValueByType).
  TZoReportVariable& Copy(const TObject& arg, TZoDataType type) const {
    TZoReportVariable* local = temporaries.NewLocal(host);
    CopyValueByType(arg, *local, type);
    return *local;
  }

  // The arguments present, read by rules (at most three): first every argument's class and type
  // are checked, argument by argument in the order written, then each is copied under its type.
  TZoOperands Operands(std::span<const TZoOperandRule> rules) const;

  // The one argument of the built-in id, checked and copied as type; its messages are
  // "Operand type unknown. Function \"F\", expression " and
  // "Operand of <string|numeric|boolean|date/time> type expected. Function \"F\", expression ".
  const TZoReportVariable& SoleOperand(int32_t id, TZoDataType type) const;
  // The first of those two messages, with the expression text.
  String SoleOperandUnknown(int32_t id) const;
};

// The operators SYS_AND ... SYS_EQ (expr/operator_functions.cpp); false when id is none of them.
bool ApplyOperator(const TZoBuiltinCall& call, int32_t id);
// SYS_LET, the assignment L := R (expr/operator_functions.cpp).
void ApplyAssignment(const TZoBuiltinCall& call);
// The marker SYS_IIF_TEST, which checks and takes IIF's condition, and IIF itself, which takes the
// chosen value (expr/iif_functions.cpp).
void ApplyIifTest(const TZoBuiltinCall& call);
void ApplyIif(const TZoBuiltinCall& call);

// Strings (expr/string_functions.cpp): TRIM; MID, SUBSTR and COPY; UPPER and LOWER (id tells
// which); POS.
void ApplyTrim(const TZoBuiltinCall& call);
void ApplyMid(const TZoBuiltinCall& call);
void ApplyCaseMapping(const TZoBuiltinCall& call, int32_t id);
void ApplyPos(const TZoBuiltinCall& call);

// Numbers and their text (expr/number_functions.cpp). STR and VAL take the decimal separator of
// the component's own settings, which they exchange for ".".
void ApplyStr(const TZoBuiltinCall& call, Char ownSeparator);
void ApplyVal(const TZoBuiltinCall& call, Char ownSeparator);
// INT and FRAC (id tells which).
void ApplyTruncation(const TZoBuiltinCall& call, int32_t id);
void ApplyRound(const TZoBuiltinCall& call);
void ApplyPower(const TZoBuiltinCall& call);
void ApplyIntPower(const TZoBuiltinCall& call);
void ApplyFormatFloat(const TZoBuiltinCall& call);

// Dates and times (expr/date_functions.cpp); id tells which function of each group.
// NOW, DATE, TIME.
void ApplyClock(const TZoBuiltinCall& call, int32_t id);
// DATETOSTR, DATETIMETOSTR, TIMETOSTR.
void ApplyDateToText(const TZoBuiltinCall& call, int32_t id);
// STRTODATE, STRTODATETIME, STRTOTIME.
void ApplyTextToDate(const TZoBuiltinCall& call, int32_t id);
// YEAR, MONTH, DAY as numbers; SYEAR, SMONTH, SDAY as zero-padded text.
void ApplyDatePart(const TZoBuiltinCall& call, int32_t id);
void ApplyDtos(const TZoBuiltinCall& call);
void ApplyStod(const TZoBuiltinCall& call);

// EOF, BOF, NEXT, PRIOR, FIRST, LAST over the dataset the argument names among dataSets, the
// datasets of the run (expr/dataset_functions.cpp).
void ApplyDataSetFunction(const TZoBuiltinCall& call, int32_t id, const std::vector<TDataSet*>& dataSets);

// The conditions IF, WHILE and ELSIF as values, and SET, the function form of the assignment
// (expr/condition_functions.cpp).
void ApplyCondition(const TZoBuiltinCall& call, int32_t id);
void ApplySet(const TZoBuiltinCall& call);

}  // namespace zortf

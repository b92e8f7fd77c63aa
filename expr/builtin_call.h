// One application of a built-in: its arguments, the result variable it writes, the expression text
// its messages quote, and the fresh local copies through which it reads its arguments. The groups
// of built-ins are functions of such a call; ApplyBuiltin dispatches to them.
#pragma once

#include <cstdint>

#include "commands/report_variables.h"
#include "expr/temporaries.h"
#include "expr/udf_list.h"
#include "expr/value_types.h"

namespace zortf {

struct TZoBuiltinCall {
  TZoBaseReport& report;
  TZoTemporaries& temporaries;
  const TZoUDFArgs& args;
  // The result variable; none for a function that yields nothing.
  TZoReportVariable* result;
  const String& expr;

  // A fresh local variable holding the value of arg copied under type (CopyValueByType).
  TZoReportVariable& Copy(const TObject& arg, TZoDataType type) const {
    TZoReportVariable* local = temporaries.NewLocal(report);
    CopyValueByType(arg, *local, type);
    return *local;
  }
};

// The operators SYS_AND ... SYS_EQ (expr/operator_functions.cpp); false when id is none of them.
bool ApplyOperator(const TZoBuiltinCall& call, int32_t id);
// SYS_LET, the assignment L := R (expr/operator_functions.cpp).
void ApplyAssignment(const TZoBuiltinCall& call);
// The marker SYS_IIF_TEST, which checks and takes IIF's condition, and IIF itself, which takes the
// chosen value (expr/iif_functions.cpp).
void ApplyIifTest(const TZoBuiltinCall& call);
void ApplyIif(const TZoBuiltinCall& call);

}  // namespace zortf

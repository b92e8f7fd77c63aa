// What the machine does around a function of its own kind: the result object a function gets by its
// result type, and the call of an application's function.
#pragma once

#include <cstdint>

#include "expr/temporaries.h"
#include "expr/udf_list.h"

namespace zortf {

class TZoExpressionHost;

// The object a function fills: none for udfrNil, an empty local variable of unknown type for
// udfrTZoReportVariable, an empty picture for udfrTPicture, an empty memory stream for
// udfrTMemoryStream, all lent by temporaries. Any other result type (only an application's function
// can have one) raises EIllegalFunctionUse "Result type defined in function<name> is not supported".
TObject* NewResultObject(TZoExpressionHost& report, TZoTemporaries& temporaries, int32_t id);

// Calls the OnCalculate handler of the application's function `id` with the report as Sender, the
// arguments, their count and the result object; nothing happens without a handler. Every argument
// that is a handle must name an existing variable, else EIllegalFunctionUse "Illegal function use:
// <expr> - report variable <name> not found".
void CallUserFunction(TZoExpressionHost& report, int32_t id, const TZoUDFArgs& args, TObject* result, const String& expr);

}  // namespace zortf

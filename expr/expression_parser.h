// The expression parser: an infix expression becomes nested calls of the system functions, every
// operator one call, e.g. Qr:Price*Qr2:Quantity+1 becomes SYS_ADD(1,SYS_MULT(Qr2:Quantity,Qr:Price)).
#pragma once

#include "platform/ustring.h"

namespace zortf {

class TZoExpressionHost;

// Trims Expr in place and converts it to function form in FunctionText. The operands of every
// operator are listed from right to left: A-B becomes SYS_SUB(B,A). Raises EIllegalFunctionUse
// when the expression cannot be read. Works in time linear in the length of Expr, without
// recursion, however deep the brackets nest. Quote characters are those of `report`.
void ParseExpression(TZoExpressionHost& report, String& Expr, bool DotAsColon, String& FunctionText);

}  // namespace zortf

// The expression item list and stack, with their guards.
#include "expr/operand_list.h"

#include "platform/exception.h"

namespace zortf {

void TZoExpression::Add(const String& MText, bool MIsOperand, int32_t MArgsNeed, bool MReqBoolArg,
                        bool MAllowBoolArg, bool MRetBoolRes, int32_t MPriority, int32_t MFldnum) {
  Add(TZoOperand{MText, MIsOperand, MArgsNeed, MReqBoolArg, MAllowBoolArg, MRetBoolRes, MPriority, MFldnum});
}

void TZoExpression::Add(const TZoOperand& MOperand) {
  if (MOperand.ReqBoolArg && !MOperand.AllowBoolArg)
    throw Exception(u"TZoExpression Add  - cannot set AllowBoolArg to false when ReqBoolArg is true");
  FExpression.push_back(MOperand);
}

TZoOperand TZoExpression::GetOperand(int32_t index) const {
  if (index < 0 || index >= Count())
    throw Exception(u"TZoExpression GetOperand " + IntToStr(index) + u" - invalid index of operand");
  return FExpression[static_cast<size_t>(index)];
}

TZoOperand TZoOperationStack::Pop() {
  TZoOperand top = GetOperation(Count() - 1);
  FExpression.pop_back();
  return top;
}

TZoOperand TZoOperationStack::GetOperation(int32_t index) const {
  if (index < 0 || index >= Count())
    throw Exception(u"TZoOperationStack GetOperation " + IntToStr(index) + u" - invalid index of operation");
  return FExpression[static_cast<size_t>(index)];
}

}  // namespace zortf

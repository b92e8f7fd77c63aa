// The items of an expression under conversion (operands and operators), the ordered list of them
// and the stack of them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ustring.h"

namespace zortf {

struct TZoOperand {
  String Text;  // the token, the operator symbol, or the function form of a sub-expression
  bool IsOperand = false;
  int32_t ArgsNeed = 0;  // operands the operator takes; 0 for operands and brackets
  bool ReqBoolArg = false;
  bool AllowBoolArg = false;
  bool RetBoolRes = false;
  int32_t Priority = 0;
  int32_t Fldnum = 0;  // operands: the token's kind code; 0 for operators
  bool operator==(const TZoOperand&) const = default;
};

class TZoExpression {
 public:
  // Both raise Exception when the item requires boolean operands but does not accept them.
  void Add(const String& MText, bool MIsOperand, int32_t MArgsNeed, bool MReqBoolArg, bool MAllowBoolArg,
           bool MRetBoolRes, int32_t MPriority, int32_t MFldnum);
  void Add(const TZoOperand& MOperand);
  // A copy of item index (0-based); raises Exception outside 0 to Count-1.
  TZoOperand GetOperand(int32_t index) const;
  TZoOperand Operand(int32_t index) const { return GetOperand(index); }
  int32_t Count() const { return static_cast<int32_t>(FExpression.size()); }

 private:
  std::vector<TZoOperand> FExpression;
};

// The top is the item with the highest index.
class TZoOperationStack {
 public:
  void Push(const TZoOperand& MOperand) { FExpression.push_back(MOperand); }
  // Removes and returns the top item; raises Exception on an empty stack.
  TZoOperand Pop();
  // A copy of item index (0 is the bottom); raises Exception outside 0 to Count-1.
  TZoOperand GetOperation(int32_t index) const;
  TZoOperand Operation(int32_t index) const { return GetOperation(index); }
  int32_t Count() const { return static_cast<int32_t>(FExpression.size()); }

 private:
  std::vector<TZoOperand> FExpression;
};

}  // namespace zortf
